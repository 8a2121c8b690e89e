// The built-in pad, its file setting and the row substitution both directions use.
#include "broker/HashPad.h"

#include <cstdlib>
#include <fstream>

namespace zelt {

namespace {

// A pad file holds 20 rows of at most 93 characters; anything much larger is not one.
constexpr std::streamsize MaxPadFileSize = 4096;

// A row's position is part of the wire format, since a scrambled text names its rows by index.
// Adjacent literals join into one row and only commas separate rows, so a lost comma would merge
// two rows and leave the last one empty.
const TCipherPad BuiltInRows = {
    "5?JdUTmFt[8g>P4q:sVzu\"hB/"
    "<=yv}c\\Ak%on7W21(lNarZ)X0$~_{I*@fRGQS-DC9|#HLYE;,+Oxj`ep6iK!w3]b&.'M",
    "D{ZgQY*R$6A+]W|/"
    "sM'cq<LbakG%2P5J0!r#UXzy&3tvl)=`S.jTp18~x_o(nmK7wf,e>B}9OiVN[;\":?\\IF4@Edu-HCh",
    "o5G#WR1-_,8:`&{SKM>7eCO*F3UNI})yB2?hXcTY\"zVZPr<@j%\\v!ap6fgDi(l0.bs$k+9/"
    "[dAwH=mqut|LJE'n~x];4Q",
    "Q`:o*uiCPM-H7b1h(mz}k!E.$~J[FAZ)R?O|+'\"qXsB<D8SnU=9&dxINw4Tlvt\\G;Y]#r{ac6Wj_pg%2@0V,/"
    "f>3yKLe5",
    ")]e8>M@,5QUa#yXHB6gZ!xEdtJpj3|94K+%c\"ml\\LWufTCP~D.zwV:(oN`s1kO&/"
    "i2G'?}S[rvR_n$AYq{hb0=;I-*<7F",
    "</"
    "G{mK6='JwI~AP*;Hnb:WEU,+@N(8gk9y2?V].XZ`5S|f)3Qx1z7!eDOR4CpFiu-v\\tl[Mhdjr}TocYL#_a>q$%&s0B\"",
    "+'E2Ck*[xV|ImF7KM49Wsbh3%08p>${HyZ=\"]f?`5;(o).q6idu:Ov}rTLajcJ</"
    "-UAn~z,lwN\\e!@BRg&#Yt_GDQX1PS",
    "MPiC0Ez-h{`d$ft@,BD)q+ocH:3#b?O_\\91QI!pF%lYJ'x(|*.K}TuN&Gan8[7m<U>vwrR]Z62~jVS\"5eyX;W4k=gA/"
    "sL",
    "x-`jkn?Tg!{d&#@ac%hy*W)Z<6tJU.K\"pY_(f4[e,+PHbEF\\SuB/"
    "}zAD|r:>soCV=8X9Ml5]7m~02wLIq'G1$vQ;3RNiO",
    "]BOvz_f&eS`@|<Mbp+lZxV'EA~N5}CRjciL8.Xq\\I94P{*6H>$F2),=(Gu#g?Um/"
    "y[K\"wkod:-tn1;YWaDs!h3%T70QrJ",
    "Bswk~\"xEb?ih0-;p/"
    "mt8P']YlHJ)G7a$Qr%no_>2}=V`u,<y3fjU@A6+1g:\\4.&(|[qZ5T!{XDFzvNd9MRSeKLOW#CIc*",
    "iJREY)0Ik6:O~%>$/"
    "3{Ndfl]b.4y=#g\\\"j7+BQtL1oAvX<[xH;C?c|MmKn8Vr&TWaD!Sz_}`hZ(UeG'9P-,u5q@s2wFp*",
    "xVEC\"69yl'=*b4-IJ[P{RZp+Ow8G<d!H/"
    "gtT&a_\\#).:eD@MX37Lz;uf]Q?sjh`FYK>,kN%A}vi52$Bqo1U~(W|0crSnm",
    "a{>z%-2vY<]u7G#mFb?is1dO9K3R(*Hf[LDn+=t\\ep'Z`l_BI!}EXgTh\"yx,VCq4|UW6P~c8rkSJw$:MAN/"
    ";Q0.&oj@)5",
    "Xrd'K@#~wH(Ua\\x>\"S5u%ZG9VCfRQT]?Evn4`:Iyo7=[Y./"
    "jlJ<biFe}0-BkcN*qt{|)D!3APhgm_M28+L;1,WpO6$zs&",
    "eMBf.Z3t$>%&*~NjP`(]nkFL9b:c[p)AO<7U@5GdXuvrE1\"R{2JoxIhQC,Dg_i\\}Ym?06w+K!T4l|Wy-zS8aqHs/"
    "=#';V",
    "v:JhQZtl;S=qsr>,yxK4cg)`6@ERGO]pUNf7<zWY21[%P-m?_9aI&A!F$wLe/"
    "*+3XMH}5T#8kiBdo~(j\\D'{\"b0|Cu.Vn",
    "UnscHpI;kwfW6Fau'Nx9,XT047/"
    "vJ?1glm=]i{h8tV)Z`orG.B2e|D3}:bKO~\\\"ECP(QY5A$@&>d+LMq#-S[%y!_*jzR<",
    "x/"
    "2-DEZi0>ak1F<)X.#H7'O`?*T|A%:tf58rlPBCY&I9N3U4sK~e\"jybd@S,gLc6_;ho{mwRpQ[zqv$M(V=GW}+!nuJ]\\",
    ".8Ee&I}7:dcJZ09T<D_t=RCg)[vwf1oY+QuP>n~$W@,L2qk;`sV4K%Gl\\/"
    "|#{pbzSBrAH-x!]yi5XUh?6MO(jN3mF\"'*a",
};

// Codes 33 to 126 are 94 characters; without "^" 93 remain, the longest a row can be without a
// repeat.
bool IsPadCharacter(unsigned char c) {
    return c > ' ' && c < 127 && c != '^';
}

}  // namespace

const TCipherPad& BuiltInCipherPad() {
    return BuiltInRows;
}

// The first row sets the alphabet, and every row must match its length, use only its characters
// and repeat none. With the alphabet "abc", "cab" passes, "abb" fails on its second b and "ab" on
// its length.
bool IsValidCipherPad(const TCipherPad& pad) {
    std::array<bool, 128> inFirstRow{};
    for (unsigned char c : pad[0]) {
        if (!IsPadCharacter(c) || inFirstRow[c]) return false;
        inFirstRow[c] = true;
    }
    if (pad[0].empty()) return false;
    for (const std::string& row : pad) {
        if (row.size() != pad[0].size()) return false;
        std::array<bool, 128> seen{};
        for (unsigned char c : row) {
            // The range test has to come first: both tables have 128 entries, and a higher byte
            // would index past them.
            if (c >= 128 || !inFirstRow[c] || seen[c]) return false;
            seen[c] = true;
        }
    }
    return true;
}

std::optional<TCipherPad> ReadCipherPad(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // One byte more than the limit is asked for, so that a file of exactly 4096 bytes can be told
    // from a longer one.
    std::string content(MaxPadFileSize + 1, '\0');
    file.read(content.data(), MaxPadFileSize + 1);
    if (file.gcount() > MaxPadFileSize) return std::nullopt;
    content.resize(static_cast<size_t>(file.gcount()));

    TCipherPad pad;
    size_t row = 0;
    size_t start = 0;
    // A line break at the end of the file adds no row, so the twentieth line may end with or
    // without one. An empty line elsewhere counts as a row and gets the file refused.
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (row == pad.size()) return std::nullopt;  // a 21st line
        pad[row++] = std::move(line);
        start = end + 1;
    }
    if (row != pad.size() || !IsValidCipherPad(pad)) return std::nullopt;
    return pad;
}

// The variable and the file are read again on each call. A refused file falls back to the built-in
// rows without a report.
TCipherPad CipherPad() {
    const char* path = std::getenv(CipherPadVariable);
    if (path != nullptr && *path != '\0') {
        if (std::optional<TCipherPad> pad = ReadCipherPad(path)) return *pad;
    }
    return BuiltInRows;
}

// Each character is looked up once, so a replacement is never replaced again. From built-in row 0
// to row 1, "5?J" becomes "D{Z". A row number outside the pad makes at() throw std::out_of_range.
std::string SubstituteRows(std::string_view text, const TCipherPad& pad, int from, int to) {
    const std::string& fromRow = pad.at(static_cast<size_t>(from));
    const std::string& toRow = pad.at(static_cast<size_t>(to));
    std::string result(text);
    for (char& c : result) {
        size_t at = fromRow.find(c);
        if (at != std::string::npos && at < toRow.size()) c = toRow[at];
    }
    return result;
}

// With the built-in pad, " D{Z!" has the marks 32 - 32 = 0 and 33 - 32 = 1, so "D{Z" goes from row
// 1 back to row 0 and gives "5?J". Two different marks with nothing between them give an empty
// text, not an empty optional.
std::optional<std::string> Decrypt(std::string_view scrambled, const TCipherPad& pad) {
    if (scrambled.size() < 2) return std::nullopt;
    int from = static_cast<unsigned char>(scrambled.front()) - 32;
    int to = static_cast<unsigned char>(scrambled.back()) - 32;
    if (from < 0 || from >= CipherPadRowCount || to < 0 || to >= CipherPadRowCount || from == to)
        return std::nullopt;
    // The scrambler went from row `from` to row `to`; going back swaps them.
    return SubstituteRows(scrambled.substr(1, scrambled.size() - 2), pad, to, from);
}

std::optional<std::string> Decrypt(std::string_view scrambled) {
    return Decrypt(scrambled, CipherPad());
}

}  // namespace zelt
