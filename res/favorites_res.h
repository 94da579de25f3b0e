// Resource ids of favorites/.
#pragma once

#define IDS_CONFIRM_COMMAND             61372
