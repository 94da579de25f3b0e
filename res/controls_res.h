// Resource ids of controls/.
#pragma once
