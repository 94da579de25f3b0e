// Resource ids of view/.
#pragma once
