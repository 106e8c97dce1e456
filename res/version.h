// Version data of Kesvo, shared by the version block of the Windows build, the
// --version output of kesvo-keys and the Linux desktop files.
#pragma once

#include "kesvo_config.h" // KESVO_VERSION_TEXT

#define KESVO_VERSION_MAJOR 1
#define KESVO_VERSION_MINOR 0
#define KESVO_VERSION_PATCH 0
#define KESVO_VERSION_BUILD 7
#define KESVO_FILEVERSION_BINARY 1, 0, 0, 7
#define KESVO_PRIVATE_BUILD "1999/02/22"
#define KESVO_INTERNAL_NAME "Kesvo"
#define KESVO_PRODUCT_NAME "Kesvo"
#define KESVO_FILE_DESCRIPTION "Kesvo MFC ｱﾌﾟﾘｹｰｼｮﾝ"
#define KESVO_COMPANY_NAME "Velmora"
// Version block: language 0x0411 (Japanese), code page 1200 (UTF-16).
#define KESVO_VERSION_LANGUAGE 0x0411
#define KESVO_VERSION_CODEPAGE 1200
