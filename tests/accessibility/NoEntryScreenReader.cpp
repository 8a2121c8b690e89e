// A plug-in for the tests that lacks one of the seven entry points (ConfigChangePending).
#include "platform/screenreader/ScreenReaderPlugin.h"

extern "C" {
int32_t Initialize(ZsrComponentCallBackProc) { return 1; }
void ShutDown(void) {}
void RegisterCustomBehavior(int32_t, const ZsrChar*, const ZsrChar*) {}
void SpeakText(const ZsrChar*) {}
int32_t IsRunning(int32_t, int32_t) { return 1; }
void ComponentData(ZsrWindow, int32_t, const ZsrChar*, const ZsrChar*, const ZsrChar*,
                   const ZsrChar*, const ZsrChar*, const ZsrChar*, const ZsrChar*) {}
}
