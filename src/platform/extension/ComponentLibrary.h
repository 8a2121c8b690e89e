/* The boundary between the chart and the component libraries it loads by name from the shared
   components folder (the mental-health instrument library and the vitals library). Plain
   C so that a library can be built with any compiler. Texts are NUL-terminated UTF-16. A library
   never sees the chart's broker: it gets an opaque host and a table of calls on it. A text a
   library hands out stays valid, owned by the library, until its next call. */
#ifndef ZELT_COMPONENT_LIBRARY_H
#define ZELT_COMPONENT_LIBRARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t ZcChar;  /* one UTF-16 code unit */

typedef struct ZcHost ZcHost;

enum { ZC_LITERAL = 0, ZC_LIST = 1 };

/* One parameter of a call: a literal, or a list of subscript/value pairs in order. */
typedef struct ZcParam {
    int32_t Kind;
    const ZcChar* Value;
    int32_t ListCount;
    const ZcChar* const* Subscripts;
    const ZcChar* const* Values;
} ZcParam;

/* Texts the host returns stay valid until the host's next call of the same table. */
typedef struct ZcCallTable {
    uint32_t Size;     /* sizeof(ZcCallTable) as the host was built */
    uint32_t Version;  /* ZC_CALL_TABLE_VERSION */
    /* Calls a procedure in the current context; 1 when a reply came, 0 on any failure. */
    int32_t (*Call)(ZcHost* Host, const ZcChar* Procedure, const ZcParam* Params, int32_t ParamCount);
    int32_t (*ReplyCount)(ZcHost* Host);
    /* Line Index (from 0) of the last reply; an empty text past the end. */
    const ZcChar* (*ReplyLine)(ZcHost* Host, int32_t Index);
    const ZcChar* (*CurrentContext)(ZcHost* Host);
    /* Sets a new application context; 1 when the server accepted it. */
    int32_t (*CreateContext)(ZcHost* Host, const ZcChar* Name);
} ZcCallTable;

#define ZC_CALL_TABLE_VERSION 1u

/* The mental-health instrument library's exports. */
typedef void (*ZmhShowInstrumentProc)(const ZcCallTable* Table, ZcHost* Host, const ZcChar* InstrumentName,
                                      const ZcChar* PatientDFN, const ZcChar* Unused, const ZcChar* UserRUR,
                                      const ZcChar* UserName, const ZcChar* OrderingRUR,
                                      const ZcChar* LocationName, const ZcChar* LocationV, int32_t Required,
                                      const ZcChar** ProgressNote);
typedef void (*ZmhSaveInstrumentProc)(const ZcCallTable* Table, ZcHost* Host, const ZcChar* InstrumentName,
                                      const ZcChar* PatientDFN, const ZcChar* UserRUR, const ZcChar* OrderingRUR,
                                      const ZcChar* AdministeredDate, const ZcChar* LocationV,
                                      const ZcChar** OutText);
typedef void (*ZmhRemoveTempFileProc)(const ZcCallTable* Table, ZcHost* Host, const ZcChar* InstrumentName,
                                      const ZcChar* PatientDFN);
/* Asks the library to close its windows; the call that shows one then returns. */
typedef void (*ZmhCloseProc)(void);

/* The vitals library's exports. Empty texts come as null pointers. */
typedef void (*ZvVitalsViewDLGProc)(const ZcCallTable* Table, ZcHost* Host, const ZcChar* PatientDFN,
                                    const ZcChar* LocationIEN, const ZcChar* StartDate, const ZcChar* EndDate,
                                    const ZcChar* AppName, const ZcChar* Context, const ZcChar* SameContext,
                                    const ZcChar* PatientName, const ZcChar* SSNAndAge,
                                    const ZcChar* LocationNameAndType);
/* VisitDateTime: days since 30 Dec 1899, the time of day as the fraction. */
typedef void (*ZvVitalsEnterDLGProc)(const ZcCallTable* Table, ZcHost* Host, const ZcChar* PatientDFN,
                                     const ZcChar* LocationIEN, const ZcChar* Unused, const ZcChar* AppName,
                                     double VisitDateTime, const ZcChar* PatientName, const ZcChar* SSNAndAge);
/* Line 0 the column headers, each further line a row caption and its cells, all split by
   Delimiter; a null-terminated array owned by the library until its next call, or null. */
typedef const ZcChar* const* (*ZvLatestVitalsListProc)(const ZcCallTable* Table, ZcHost* Host,
                                                        const ZcChar* PatientDFN, const ZcChar* Delimiter,
                                                        int32_t Reserved);
/* Asks the library to close its windows before it is unloaded. */
typedef void (*ZvVitalsExitProc)(void);

#ifdef __cplusplus
}
#endif

#endif
