// The display texts of document list lines and the stored form of a list view, both ways.
#include <gtest/gtest.h>

#include "documents/uDNX.h"

namespace zelt::test {
namespace {

// Checks the text conversions for document lists as plain input and expected output, with no host
// involved. The first tests turn "^" separated list lines into display text. The rest write a
// TDNXContext as twelve ";" separated pieces, read it back under the rules for missing or odd
// values, and finally pass one view through both directions.
struct DisplayCase {
    const char* raw;
    const char* want;
};

TEST(MakeNoteDisplayText, FormatsDocumentsAndKeepsTheTreesOwnRows) {
    // A document shows its date, two blanks, then title, location and the name from the middle of
    // the author piece. 3260704 reads as year 326 counted from 1700, month 07, day 04, hence "Jul
    // 04,26". Rows with the IDs EDIT, A and N return their second piece alone, so the date on the
    // EDIT row is ignored.
    const DisplayCase cases[] = {
        {"4702^PRIMARY CARE NOTE^3260704.1015^ASHFORD^1201;TALLIS,MAREN;Tallis^PRIMARY CARE "
         "BLUE^completed",
         "Jul 04,26  PRIMARY CARE NOTE, PRIMARY CARE BLUE, TALLIS,MAREN"},
        {"EDIT^Note being edited^3260704", "Note being edited"},
        {"A^Addenda^^", "Addenda"},
        {"N^New note in progress", "New note in progress"},
        // an empty ID is formatted like a document
        {"^NURSING NOTE^3261201^^1202;QUILLER,JONAS;Q^3 NORTH MEDICINE",
         "Dec 01,26  NURSING NOTE, 3 NORTH MEDICINE, QUILLER,JONAS"},
        // no date: the text begins with the two blanks
        {"4708^HOSPITALIST PROGRESS NOTE^^^1201;TALLIS,MAREN^3 NORTH MEDICINE",
         "  HOSPITALIST PROGRESS NOTE, 3 NORTH MEDICINE, TALLIS,MAREN"},
        // an author without ";" leaves the name part empty
        {"4710^IMAGING REVIEW NOTE^3260930.16^^1216^DIABETES CLINIC",
         "Sep 30,26  IMAGING REVIEW NOTE, DIABETES CLINIC, "},
        // a date that is no WQ date-time is shown as none
        {"4711^NURSING NOTE^yesterday^^1202;QUILLER,JONAS^4 SOUTH SURGERY",
         "  NURSING NOTE, 4 SOUTH SURGERY, QUILLER,JONAS"},
    };
    for (const DisplayCase& c : cases) EXPECT_EQ(MakeNoteDisplayText(c.raw), c.want) << c.raw;
}

TEST(MakeConsultDisplayText, JoinsPiecesTwoToFive) {
    // Commas separate the pieces, with a blank added before the fifth. Missing pieces keep their
    // separators, so a line that ends after the third piece still ends in ",, ".
    const DisplayCase cases[] = {
        {"901^Dec 29,26^CARDIOLOGY^Consult^ACTIVE^1", "Dec 29,26,CARDIOLOGY,Consult, ACTIVE"},
        {"902^^MENTAL HEALTH", ",MENTAL HEALTH,, "},
    };
    for (const DisplayCase& c : cases) EXPECT_EQ(MakeConsultDisplayText(c.raw), c.want) << c.raw;
}

TEST(DNXContextStoredForm, IsWrittenInTwelvePieces) {
    TDNXContext context;
    context.BeginDate = "T-30";
    context.EndDate = "TODAY";
    context.WQBeginDate = 3261130;  // resolved dates are not stored
    context.Status = "5";
    // Zero is written differently by field: no author becomes an empty piece, while a maximum of 0
    // is written as "0".
    context.Author = 0;
    context.MaxDocs = 0;
    context.ShowSubject = true;
    context.SortBy = "R";
    context.ListAscending = false;
    context.TreeAscending = true;
    context.GroupBy = "A";
    context.SearchField = "B";
    context.KeyWord = "wound";
    context.SearchString = "ulcer";  // not part of the stored view
    EXPECT_EQ(DNXContextToStoredText(context), "T-30;TODAY;5;;0;1;R;0;1;A;B;wound");
    context.Author = 1202;
    context.MaxDocs = 25;
    context.KeyWord.clear();
    EXPECT_EQ(DNXContextToStoredText(context), "T-30;TODAY;5;1202;25;1;R;0;1;A;B;");
    // A view with nothing set still writes all eleven separators, so each piece keeps its position
    // for the reader.
    EXPECT_EQ(DNXContextToStoredText(TDNXContext{}), ";;;;0;0;;0;0;;;");
}

TEST(DNXContextStoredForm, IsReadWithItsRules) {
    struct StatusCase {
        const char* stored;
        const char* status;
    };
    // A status counts only as a number from 1 to 5; anything else, or nothing, falls back to "1".
    // An accepted status keeps its text, which is why "01" is not shortened to "1".
    const StatusCase statuses[] = {
        {";;0", "1"}, {";;6", "1"}, {";;x", "1"}, {";;", "1"},  {";;-2", "1"},
        {";;1", "1"}, {";;2", "2"}, {";;3", "3"}, {";;5", "5"}, {";;01", "01"},
    };
    for (const StatusCase& c : statuses)
        EXPECT_EQ(DNXContextFromStoredText(c.stored).Status, c.status) << c.stored;

    // This text has thirteen pieces. The twelfth, "wound", becomes the keyword and "care" is lost,
    // so a keyword containing ";" does not survive storage.
    TDNXContext read = DNXContextFromStoredText("T-30;TODAY;4;1202;25;2;S;1;0;L;T;wound;care");
    EXPECT_TRUE(read.Changed);
    EXPECT_EQ(read.BeginDate, "T-30") << "a relative range stays relative";
    EXPECT_EQ(read.EndDate, "TODAY");
    EXPECT_EQ(read.WQBeginDate, 0);
    EXPECT_EQ(read.Author, 1202);
    EXPECT_EQ(read.MaxDocs, 25);
    EXPECT_TRUE(read.ShowSubject) << "any integer above 0";
    EXPECT_EQ(read.SortBy, "S");
    EXPECT_TRUE(read.ListAscending);
    EXPECT_FALSE(read.TreeAscending);
    EXPECT_EQ(read.GroupBy, "L");
    EXPECT_EQ(read.SearchField, "T");
    EXPECT_EQ(read.KeyWord, "wound") << "a keyword is cut at its first \";\"";
    EXPECT_TRUE(read.Filtered);
    EXPECT_EQ(read.SearchString, "");

    struct BoolCase {
        const char* piece;
        bool want;
    };
    const BoolCase bools[] = {{"1", true},   {"7", true},  {"0", false},
                              {"-1", false}, {"x", false}, {"", false}};
    for (const BoolCase& c : bools)
        EXPECT_EQ(DNXContextFromStoredText(std::string(";;1;;0;") + c.piece).ShowSubject, c.want)
            << c.piece;

    // A stored text without a keyword reads as not filtered, in contrast to the one above.
    TDNXContext plain = DNXContextFromStoredText(";;1;;x;0;R;0;0;;;");
    EXPECT_EQ(plain.Author, 0) << "an empty author is none";
    EXPECT_EQ(plain.MaxDocs, 0) << "not a number";
    EXPECT_FALSE(plain.Filtered);
    // The text may end early: here it stops after the fourth piece, and an author that is no
    // number reads as 0.
    EXPECT_EQ(DNXContextFromStoredText(";;1;abc").Author, 0);
}

TEST(DNXContextStoredForm, SurvivesARoundTrip) {
    TDNXContext context;
    context.BeginDate = "01/05/2026";
    context.EndDate = "T";
    context.Status = "4";
    context.Author = 1210;
    context.MaxDocs = 100;
    context.ShowSubject = true;
    context.SortBy = "A";
    context.ListAscending = true;
    context.TreeAscending = true;
    context.GroupBy = "T";
    context.SearchField = "S";
    context.KeyWord = "Echo";
    TDNXContext back = DNXContextFromStoredText(DNXContextToStoredText(context));
    // The stored forms are compared rather than the fields, because resolved dates, Changed and
    // Filtered have no piece of their own. Filtered is worked out on reading, so it is checked
    // separately.
    EXPECT_EQ(DNXContextToStoredText(back), DNXContextToStoredText(context));
    EXPECT_TRUE(back.Filtered);
}

}  // namespace
}  // namespace zelt::test
