// The C interface of a screen-reader plug-in: the seven entry points a plug-in library exports and
// the program's callback. Texts are zero-terminated UTF-16; an absent text is a null pointer.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint64_t ZsrWindow;  // the window the data is about, as the program numbers its windows
typedef char16_t ZsrChar;

// The program's callback: the reader wants data of a window (request bits), or a custom key ran.
typedef void (*ZsrComponentCallBackProc)(ZsrWindow WindowHandle, int32_t DataRequest);

typedef int32_t (*ZsrInitializeProc)(ZsrComponentCallBackProc ComponentCallBackProc);
typedef void (*ZsrShutDownProc)(void);
typedef void (*ZsrRegisterCustomBehaviorProc)(int32_t Action, const ZsrChar* Before,
                                              const ZsrChar* After);
typedef void (*ZsrSpeakTextProc)(const ZsrChar* Text);
typedef int32_t (*ZsrIsRunningProc)(int32_t HighVersion, int32_t LowVersion);
typedef void (*ZsrComponentDataProc)(ZsrWindow WindowHandle, int32_t DataStatus,
                                     const ZsrChar* Caption, const ZsrChar* Value,
                                     const ZsrChar* Data, const ZsrChar* ControlType,
                                     const ZsrChar* State, const ZsrChar* Instructions,
                                     const ZsrChar* ItemInstructions);
typedef int32_t (*ZsrConfigChangePendingProc)(void);

#ifdef __cplusplus
}
#endif
