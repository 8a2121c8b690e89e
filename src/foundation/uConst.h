// Codes the program's parts share: private window messages, chart pages, change and order codes,
// alert types, document tree contexts, tree images and a few limits.
#pragma once

#include "platform/ui/ScrollBar.h"

namespace zelt {

// Private window messages between the program's own windows.
inline constexpr unsigned UM_SHOWPAGE = 10260;      // 0x2814
// The run from 10260 to 10275 has no gaps and lies above 0x0400, where Windows begins the range
// for private messages. A new message needs a number of its own.
inline constexpr unsigned UM_NEWORDER = 10261;      // 0x2815
inline constexpr unsigned UM_TAKEFOCUS = 10262;     // 0x2816
inline constexpr unsigned UM_CLOSEPROBLEM = 10263;  // 0x2817
inline constexpr unsigned UM_PLFILTER = 10264;      // 0x2818
inline constexpr unsigned UM_PLLEX = 10265;         // 0x2819
inline constexpr unsigned UM_RESIZEPAGE = 10266;    // 0x281A
inline constexpr unsigned UM_DROPLIST = 10267;      // 0x281B
inline constexpr unsigned UM_DESTROY = 10268;       // 0x281C
inline constexpr unsigned UM_DELAYEVENT = 10269;    // 0x281D
inline constexpr unsigned UM_INITIATE = 10270;      // 0x281E
inline constexpr unsigned UM_RESYNCREM = 10271;     // 0x281F
inline constexpr unsigned UM_STILLDELAY = 10272;    // 0x2820
inline constexpr unsigned UM_EVENTOCCUR = 10273;    // 0x2821
inline constexpr unsigned UM_NSSOTHER = 10274;      // 0x2822
inline constexpr unsigned UM_MISC = 10275;          // 0x2823
// Stands apart from the run above. TfrmBase508Form posts it to itself with MSG_508_CODE_TITLE_BAR
// as WParam, and its handler ignores other WParam values.
inline constexpr unsigned UM_508 = 10532;           // 0x2924

// Chart pages.
inline constexpr int CT_NOPAGE = -1;
// Not the same as CT_NOPAGE, which is -1: a test for a real page is greater than 0, not merely
// nonzero.
inline constexpr int CT_UNKNOWN = 0;
inline constexpr int CT_COVER = 1;
inline constexpr int CT_PROBLEMS = 2;
inline constexpr int CT_MEDS = 3;
inline constexpr int CT_ORDERS = 4;
inline constexpr int CT_HP = 5;
inline constexpr int CT_NOTES = 6;
inline constexpr int CT_CONSULTS = 7;
inline constexpr int CT_DCSUMM = 8;
inline constexpr int CT_LABS = 9;
inline constexpr int CT_REPORTS = 10;
// The real pages run without a gap from CT_COVER, 1, to this one, 11.
inline constexpr int CT_SURGERY = 11;

// Types of unsaved items and their sign states.
inline constexpr int CH_DOC = 10;
inline constexpr int CH_SUM = 12;
inline constexpr int CH_CON = 15;
inline constexpr int CH_SUR = 18;
inline constexpr int CH_ORD = 20;
inline constexpr int CH_VOK = 30;
// The sign states are not a Boolean: CH_SIGN_NO is 2, so a plain truth test would take it for a
// yes. Compare with the constants.
inline constexpr int CH_SIGN_YES = 1;
inline constexpr int CH_SIGN_NO = 2;
inline constexpr int CH_SIGN_NA = 0;

// Signature status.
inline constexpr char SS_ONCHART = '0';
inline constexpr char SS_ESIGNED = '1';
inline constexpr char SS_UNSIGNED = '2';
inline constexpr char SS_NOTREQD = '3';
inline constexpr char SS_DIGSIG = '7';
// Release status.
inline constexpr char RS_HOLD = '0';
// Reuses characters of the signature codes: '1' is released here and SS_ESIGNED there, so a
// character has a meaning only together with the field it came from.
inline constexpr char RS_RELEASE = '1';
// Nature of order.
inline constexpr char NO_PROVIDER = 'E';
inline constexpr char NO_VERBAL = 'V';
inline constexpr char NO_PHONE = 'P';
inline constexpr char NO_POLICY = 'I';
inline constexpr char NO_WRITTEN = 'W';
// The numeric forms of SS_UNSIGNED and SS_NOTREQD. The character '2' has the code 50 and does not
// equal 2; subtracting '0' converts it: '2' - '0' = 2.
inline constexpr int OSS_UNSIGNED = 2;
inline constexpr int OSS_NOT_REQUIRE = 3;
inline constexpr char DISCONTINUED_ORDER = '2';

// Order actions passed with the new-order message.
inline constexpr int ORDER_NEW = 0;
inline constexpr int ORDER_DC = 1;
inline constexpr int ORDER_RENEW = 2;
inline constexpr int ORDER_HOLD = 3;
inline constexpr int ORDER_EDIT = 4;
inline constexpr int ORDER_COPY = 5;
// The numbers jump here from 5 to 9, so the actions do not form a closed range to loop over.
inline constexpr int ORDER_QUICK = 9;
inline constexpr int ORDER_ACT = 10;
inline constexpr int ORDER_SIGN = 11;
inline constexpr int ORDER_CPLXRN = 12;
// The same codes as order dialogs and actions name them.
inline constexpr int OA_NEW = ORDER_NEW;
// Each OA_ name is defined through its ORDER_ constant, so a changed code carries over. One switch
// cannot list both names of a pair: OA_CHANGE and ORDER_EDIT are the same case label, 4.
inline constexpr int OA_DISCONTINUE = ORDER_DC;
inline constexpr int OA_RENEW = ORDER_RENEW;
inline constexpr int OA_HOLD = ORDER_HOLD;
inline constexpr int OA_CHANGE = ORDER_EDIT;
inline constexpr int OA_COPY = ORDER_COPY;
inline constexpr int OA_QUICK = ORDER_QUICK;
inline constexpr int OA_ACTION = ORDER_ACT;
inline constexpr int OA_SIGNED = ORDER_SIGN;
inline constexpr int OA_COMPLEX_RENEW = ORDER_CPLXRN;

// Order dialog kinds.
inline constexpr int OD_ACTIVITY = 100;
// No dialog kind shares its number with an order-menu kind below, so the two can be told apart by
// value; a new kind has to avoid both lists.
inline constexpr int OD_ALLERGY = 105;
inline constexpr int OD_CONSULT = 110;
inline constexpr int OD_PROCEDURE = 112;
inline constexpr int OD_DIET_TXT = 115;
inline constexpr int OD_DIET = 117;
inline constexpr int OD_LAB = 120;
inline constexpr int OD_BB = 125;
inline constexpr int OD_MEDINPT = 130;
inline constexpr int OD_MEDS = 135;
inline constexpr int OD_MEDOUTPT = 140;
inline constexpr int OD_MEDNONQZ = 145;
inline constexpr int OD_NURSING = 150;
inline constexpr int OD_MISC = 151;
inline constexpr int OD_GENERIC = 152;
inline constexpr int OD_IMAGING = 160;
inline constexpr int OD_VITALS = 171;
inline constexpr int OD_MEDIV = 180;
inline constexpr int OD_TEXTONLY = 999;
inline constexpr int OD_AUTOACK = 9999;
// Lies above the menu kinds, which run from 1001 to 1200, so a test for greater than 1000 does not
// pick out menus alone.
inline constexpr int OD_CLINICMED = 1444;
inline constexpr int OD_CLINICINF = 1555;
// Order-menu kinds.
inline constexpr int OM_NAV = 1001;
inline constexpr int OM_QUICK = 1002;
inline constexpr int OM_TABBED = 1003;
inline constexpr int OM_TREE = 1004;
inline constexpr int OM_ALLERGY = 1105;
inline constexpr int OM_HTML = 1200;

// Ordering roles of the user.
inline constexpr int OR_NOKEY = 0;
// The numbers are not a rank: a test for at least OR_NURSE would also let in OR_STUDENT, 4, and
// OR_BADKEYS, 5.
inline constexpr int OR_CLERK = 1;
inline constexpr int OR_NURSE = 2;
inline constexpr int OR_PHYSICIAN = 3;
inline constexpr int OR_STUDENT = 4;
inline constexpr int OR_BADKEYS = 5;
// Zero is a value in its own right here, not a sign that nothing was set.
inline constexpr int QL_DIALOG = 0;
inline constexpr int QL_AUTO = 1;
inline constexpr int QL_VERIFY = 2;
inline constexpr int QL_REJECT = 8;
inline constexpr int QL_CANCEL = 9;
inline constexpr int MAX_KEYVARS = 10;

// Pharmacy package service types.
inline constexpr char PST_UNIT_DOSE = 'U';
inline constexpr char PST_IV_FLUIDS = 'F';
inline constexpr char PST_OUTPATIENT = 'O';
// Medication lists and actions.
inline constexpr int MED_ACTIVE = 0;
inline constexpr int MED_PENDING = 1;
inline constexpr int MED_NONACTIVE = 2;
// Starts a second series under the same prefix, lists above and actions from here. Both begin at
// 0, so 1 is MED_PENDING as a list and MED_NEW as an action.
inline constexpr int MED_NONE = 0;
inline constexpr int MED_NEW = 1;
inline constexpr int MED_DC = 2;
inline constexpr int MED_HOLD = 3;
inline constexpr int MED_RENEW = 4;
inline constexpr int MED_REFILL = 5;

// Date flags of the date controls.
inline constexpr char DT_FUTURE = 'F';
// The letters are distinct only among the date flags: 'P' is also NO_PHONE and DR_PRIVACY, 'E' is
// also NO_PROVIDER, and 'F' is also PST_IV_FLUIDS.
inline constexpr char DT_PAST = 'P';
inline constexpr char DT_MMDDREQ = 'E';
inline constexpr char DT_TIMEOPT = 'T';
inline constexpr char DT_TIMEREQ = 'R';

// Why a chart page is displayed.
inline constexpr int CC_CLICK = 0;
// The consult list contexts further down share the CC_ prefix and these numbers: CC_NOTIFICATION
// and CC_BY_STATUS are both 2. Both are plain int, so the compiler does not notice a mix-up.
inline constexpr int CC_INIT_PATIENT = 1;
inline constexpr int CC_NOTIFICATION = 2;
inline constexpr int CC_REFRESH = 3;
inline constexpr int CC_RESUME = 4;

// Server alert (notification) types.
inline constexpr int NF_LAB_RESULTS = 3;
// The types ascend from 3 to 904 with gaps, which suits a switch or a map better than an array
// index.
inline constexpr int NF_FLAGGED_ORDERS = 6;
inline constexpr int NF_ORDER_REQUIRES_ELEC_SIGNATURE = 12;
inline constexpr int NF_ABNORMAL_LAB_RESULTS = 14;
inline constexpr int NF_IMAGING_RESULTS = 22;
inline constexpr int NF_CONSULT_REQUEST_RESOLUTION = 23;
inline constexpr int NF_ABNORMAL_IMAGING_RESULTS = 25;
inline constexpr int NF_IMAGING_REQUEST_CANCEL_HELD = 26;
inline constexpr int NF_NEW_SERVICE_CONSULT_REQUEST = 27;
inline constexpr int NF_CONSULT_REQUEST_CANCEL_HOLD = 30;
inline constexpr int NF_SITE_FLAGGED_RESULTS = 32;
inline constexpr int NF_ORDERER_FLAGGED_RESULTS = 33;
inline constexpr int NF_ORDER_REQUIRES_COSIGNATURE = 37;
inline constexpr int NF_LAB_ORDER_CANCELED = 42;
inline constexpr int NF_STAT_RESULTS = 44;
inline constexpr int NF_DNR_EXPIRING = 45;
inline constexpr int NF_MEDICATIONS_EXPIRING_INPT = 47;
inline constexpr int NF_UNVERIFIED_MEDICATION_ORDER = 48;
inline constexpr int NF_NEW_ORDER = 50;
inline constexpr int NF_IMAGING_RESULTS_AMENDED = 53;
inline constexpr int NF_CRITICAL_LAB_RESULTS = 57;
inline constexpr int NF_UNVERIFIED_ORDER = 59;
inline constexpr int NF_FLAGGED_OI_RESULTS = 60;
inline constexpr int NF_FLAGGED_OI_ORDER = 61;
inline constexpr int NF_DC_ORDER = 62;
inline constexpr int NF_CONSULT_REQUEST_UPDATED = 63;
inline constexpr int NF_FLAGGED_OI_EXP_INPT = 64;
inline constexpr int NF_FLAGGED_OI_EXP_OUTPT = 65;
inline constexpr int NF_CONSULT_PROC_INTERPRETATION = 66;
inline constexpr int NF_IMAGING_REQUEST_CHANGED = 67;
inline constexpr int NF_LAB_THRESHOLD_EXCEEDED = 68;
inline constexpr int NF_MAMMOGRAM_RESULTS = 69;
inline constexpr int NF_PAP_SMEAR_RESULTS = 70;
inline constexpr int NF_ANATOMIC_PATHOLOGY_RESULTS = 71;
// The two forms of one alert need not be neighbours: expiring medications have 47 and 72, while
// NF_FLAGGED_OI_EXP_INPT and its partner have 64 and 65.
inline constexpr int NF_MEDICATIONS_EXPIRING_OUTPT = 72;
inline constexpr int NF_RX_RENEWAL_REQUEST = 73;
inline constexpr int NF_DEA_AUTO_DC_CS_MED_ORDER = 74;
inline constexpr int NF_DEA_CERT_REVOKED = 75;
inline constexpr int NF_LAPSED_ORDER = 78;
inline constexpr int NF_TERATOGENIC_ORDER = 79;
inline constexpr int NF_SMART_BR_IMG_PEND = 80;
inline constexpr int NF_SMART_MAM_DUE = 81;
inline constexpr int NF_SMART_ABN_YQZ_RESULT = 82;
inline constexpr int NF_SMART_MAM_PAT_NOT_NOTIFIED = 83;
inline constexpr int NF_SMART_ABN_IMG_RESULT = 84;
inline constexpr int NF_SMART_NON_CRITICAL_IMG_RES = 85;
// The four unsigned-note types form a block of their own. Their order, summaries, consults, notes,
// surgery, differs from that of the chart pages, where notes are 6, consults 7 and summaries 8, so
// one cannot be computed from the other by an offset.
inline constexpr int NF_DCSUMM_UNSIGNED_NOTE = 901;
inline constexpr int NF_CONSULT_UNSIGNED_NOTE = 902;
inline constexpr int NF_NOTES_UNSIGNED_NOTE = 903;
inline constexpr int NF_SURGERY_UNSIGNED_NOTE = 904;

// Documents.
inline constexpr int TYP_PROGRESS_NOTE = 3;
inline constexpr int TYP_ADDENDUM = 81;
inline constexpr int TYP_DC_SUMM = 244;
inline constexpr char DR_PRIVACY = 'P';
inline constexpr char DR_ADMIN = 'A';

// List contexts of the document trees: notes...
inline constexpr int NC_RECENT = 0;
// Contexts 0 to 5 are the columns of NC_TV_TEXT: NC_UNSIGNED, 2, finds "All unsigned notes" in the
// first row. Constants and texts must stay in step.
inline constexpr int NC_ALL = 1;
inline constexpr int NC_UNSIGNED = 2;
inline constexpr int NC_UNCOSIGNED = 3;
inline constexpr int NC_BY_AUTHOR = 4;
inline constexpr int NC_BY_DATE = 5;
// This context and the next have no column in NC_TV_TEXT, whose last index is 5, so they must not
// index it.
inline constexpr int NC_CUSTOM = 6;
inline constexpr int NC_SEARCHTEXT = 7;
// ...surgery reports...
inline constexpr int SR_RECENT = 0;
inline constexpr int SR_ALL = 1;
// Surgery contexts keep the numbers of their NC_ namesakes, 5 by date and 6 custom, which leaves 2
// to 4 without a constant here.
inline constexpr int SR_BY_DATE = 5;
inline constexpr int SR_CUSTOM = 6;
// ...and consults.
inline constexpr int CC_ALL = 1;
// CC_TV_TEXT begins with the text for CC_ALL, so its index is the context less 1: CC_BY_STATUS
// gives entry 1, "Consults by Status", and CC_CUSTOM gives entry 5, the last. The number 3 has no
// constant and falls on the empty text.
inline constexpr int CC_BY_STATUS = 2;
inline constexpr int CC_BY_SERVICE = 4;
inline constexpr int CC_BY_DATE = 5;
inline constexpr int CC_CUSTOM = 6;

// Images of the surgery tree.
inline constexpr int IMG_SURG_BLANK = 0;
inline constexpr int IMG_SURG_TOP_LEVEL = 1;
inline constexpr int IMG_SURG_GROUP_SHUT = 2;
// An open image is its shut one plus 1: groups 2 and 3, cases 5 and 6, and the non-OR cases 11 and
// 12.
inline constexpr int IMG_SURG_GROUP_OPEN = 3;
inline constexpr int IMG_SURG_CASE_EMPTY = 4;
inline constexpr int IMG_SURG_CASE_SHUT = 5;
inline constexpr int IMG_SURG_CASE_OPEN = 6;
inline constexpr int IMG_SURG_RPT_SINGLE = 7;
inline constexpr int IMG_SURG_RPT_ADDM = 8;
inline constexpr int IMG_SURG_ADDENDUM = 9;
// The non-OR case images repeat the case images 6 higher: empty 4 and 10, shut 5 and 11, open 6
// and 12.
inline constexpr int IMG_SURG_NON_OR_CASE_EMPTY = 10;
inline constexpr int IMG_SURG_NON_OR_CASE_SHUT = 11;
inline constexpr int IMG_SURG_NON_OR_CASE_OPEN = 12;
// Images of the document trees.
inline constexpr int IMG_TOP_LEVEL = 0;
// Numbered apart from the surgery images: 1 is a shut group here and the top level there. Open is
// again shut plus 1.
inline constexpr int IMG_GROUP_SHUT = 1;
inline constexpr int IMG_GROUP_OPEN = 2;
inline constexpr int IMG_SINGLE = 3;
inline constexpr int IMG_PARENT = 4;
inline constexpr int IMG_IDNOTE_SHUT = 5;
inline constexpr int IMG_IDNOTE_OPEN = 6;
inline constexpr int IMG_IDPAR_ADDENDA_SHUT = 7;
inline constexpr int IMG_IDPAR_ADDENDA_OPEN = 8;
inline constexpr int IMG_ID_CHILD = 9;
inline constexpr int IMG_ID_CHILD_ADD = 10;
inline constexpr int IMG_ADDENDUM = 11;
// Being negative, it cannot be the index of an image, unlike IMG_BLANK, which has the number 14.
inline constexpr int IMG_NONE = -1;
inline constexpr int IMG_ASCENDING = 12;
inline constexpr int IMG_DESCENDING = 13;
inline constexpr int IMG_BLANK = 14;
// Image-count marks.
inline constexpr int IMG_NO_IMAGES = 6;
inline constexpr int IMG_1_IMAGE = 1;
inline constexpr int IMG_2_IMAGES = 2;
inline constexpr int IMG_MANY_IMAGES = 3;
inline constexpr int IMG_CHILD_HAS_IMAGES = 4;
inline constexpr int IMG_IMAGES_HIDDEN = 5;
// Images of the consult tree.
inline constexpr int IMG_KJYQ_TOP_LEVEL = 0;
// The first three agree with the document trees; from 3 on they part, 3 being a consult here and
// IMG_SINGLE there.
inline constexpr int IMG_KJYQ_GROUP_SHUT = 1;
inline constexpr int IMG_KJYQ_GROUP_OPEN = 2;
inline constexpr int IMG_KJYQ_CONSULT = 3;
inline constexpr int IMG_KJYQ_PROC = 4;
inline constexpr int IMG_KJYQ_CLINPROC = 5;
inline constexpr int IMG_KJYQ_ALL_PROC = 6;
inline constexpr int IMG_KJYQ_IFC_CONSULT = 7;
inline constexpr int IMG_KJYQ_IFC_PROC = 8;

// Others.
inline constexpr int NPF_ALL = 0;
inline constexpr int NPF_PROVIDER = 1;
inline constexpr int NPF_SUPPRESS = 9;
inline constexpr int LOC_ALL = 0;
inline constexpr int LOC_OUTP = 1;
inline constexpr int LOC_INP = 2;
inline constexpr int FN_HOSPITAL_LOCATION = 44;
inline constexpr int FN_NEW_PERSON = 200;
inline constexpr int MAX_ENTRY_WIDTH = 80;
// Equal to MAX_ENTRY_WIDTH but independent of it: changing one leaves the other at 80.
inline constexpr int MAX_PROGRESSNOTE_WIDTH = 80;
// Results of the sensitive-record check.
inline constexpr int DGSR_FAIL = -1;
// Failure, -1, is nonzero yet below this value: a test for greater than 0 misses it, and a plain
// truth test lumps it together with DGSR_DENY.
inline constexpr int DGSR_NONE = 0;
inline constexpr int DGSR_SHOW = 1;
inline constexpr int DGSR_ASK = 2;
inline constexpr int DGSR_DENY = 3;

// Texts of the list contexts of the document trees: notes, consults, discharge summaries.
inline constexpr const char* NC_TV_TEXT[3][6] = {
    {"Recent Signed Notes", "All signed notes", "All unsigned notes", "All uncosigned notes",
     "Signed notes by author", "Signed notes by date range"},
    {"", "Related Documents", "Medicine Results", " ", " ", " "},
    {"Recent Signed Summaries", "All signed summaries", "All unsigned summaries",
     "All uncosigned summaries", "Signed summaries by author", "Signed summaries by date range"},
};
// Texts of the consult list contexts.
inline constexpr const char* CC_TV_TEXT[6] = {"All consults",          "Consults by Status",
                                              "",                      "Consults by Service",
                                              "Consults by Date Range", "Custom List"};

// The system's vertical scroll-bar width, taken once on first use (the windowing system must be
// up to be asked).
inline int ScrollBarWidth() {
    // A static local of an inline function is one object for the whole program. A system setting
    // changed later is not picked up until the program starts again.
    static const int width = ui::SystemScrollBarWidth();
    return width;
}

}  // namespace zelt
