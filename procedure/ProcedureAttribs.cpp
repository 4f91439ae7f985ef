// The declaration parse: a procedure's identifiers and type, and four ready-made source
// expressions that list its arguments and return value with their values at run time.

#include <array>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"
#include "procedure/RigProcedureState.h"
#include "rigerr/ProcScope.h"
#include "support/modTextUtil.h"

namespace rigproc {
namespace {

constexpr std::string_view kTypeChars = "%&!#@$";
constexpr char kQuote = '"';
// An argument expression stays well inside what a statement of continued lines may hold,
// also with three of them on one block line.
constexpr std::size_t kMaxArgExpression = 6000;

struct Keyword {
  const char* sText;  // with its leading blank
  const char* sSuffix;
  const char* sType;
  bool tfReturnValue;
};

constexpr Keyword kKeywords[] = {
    {" Sub ", "", "Sub", false},
    {" Function ", "", "Function", true},
    {" Property Let ", "_Let", "Property", false},
    {" Property Set ", "_Set", "Property", false},
    {" Property Get ", "_Get", "Property", true},
};

struct FoundName {
  const Keyword* keyword = nullptr;
  std::string sName;
  bool tfTypeChar = false;
};

bool pritfEndsWithTypeChar(const std::string& sWord) {
  return !sWord.empty() && kTypeChars.find(sWord.back()) != std::string_view::npos;
}

struct FoundNameView {
  const Keyword* keyword = nullptr;
  std::string_view sName;
  bool tfTypeChar = false;
};

// Where each keyword (given with its leading blank) first stands in the head with a blank
// or the head's start before it, npos where nowhere: one walk over the word starts, as
// every keyword begins with S, F or P.
std::array<std::size_t, std::size(kKeywords)> priKeywordPlaces(std::string_view sHead) noexcept {
  std::array<std::size_t, std::size(kKeywords)> places;
  places.fill(std::string_view::npos);
  for (std::size_t nPos = 0; nPos < sHead.size(); ++nPos) {
    if (nPos > 0 && sHead[nPos - 1] != ' ') continue;
    const int nFolded = sHead[nPos] | 0x20;
    if (nFolded != 's' && nFolded != 'f' && nFolded != 'p') continue;
    const std::string_view sRest = sHead.substr(nPos);
    for (std::size_t k = 0; k < places.size(); ++k) {
      if (places[k] == std::string_view::npos &&
          tfStartsWithNoCase(sRest, std::string_view(kKeywords[k].sText).substr(1))) {
        places[k] = nPos;
      }
    }
  }
  return places;
}

// The name behind the first keyword that gives one word; words before it play no part.
// sHead is the line before its "(".
FoundNameView priFindNameView(std::string_view sHead) noexcept {
  const auto places = priKeywordPlaces(sHead);
  for (std::size_t k = 0; k < places.size(); ++k) {
    const std::size_t nPos = places[k];
    if (nPos == std::string_view::npos) continue;
    const Keyword& keyword = kKeywords[k];
    const std::string_view sKeyword = keyword.sText;
    std::string_view sName = platform::trimBlanks(sHead.substr(nPos + sKeyword.size() - 1));
    const bool tfTypeChar =
        !sName.empty() && kTypeChars.find(sName.back()) != std::string_view::npos;
    if (tfTypeChar) sName.remove_suffix(1);
    if (sName.empty() || sName.find(' ') != std::string_view::npos) continue;
    return {&keyword, sName, tfTypeChar};
  }
  return {};
}

FoundName priFindName(std::string_view sHead) {
  const FoundNameView found = priFindNameView(sHead);
  return {found.keyword, std::string(found.sName), found.tfTypeChar};
}

// The declaration's head (the line before its argument list), or nullopt when the line
// has no argument list or a string before it: no declaration has a string before its
// argument list, so a "(" behind a quote stands in a literal such as
// MsgBox "Call Sub Main(x) first".
std::optional<std::string_view> prisDeclarationHead(const std::string& sLine) noexcept {
  const std::size_t nOpen = sLine.find('(');
  if (nOpen == std::string::npos || nOpen == 0) return std::nullopt;
  if (sLine.find(kQuote) < nOpen) return std::nullopt;
  return std::string_view(sLine).substr(0, nOpen);
}

enum class Shown { kNot, kValue, kTypeName };

struct Item {
  std::string sName;
  Shown shown = Shown::kNot;
};

bool pritfOneOf(const std::string& sWord, std::initializer_list<const char*> words) {
  for (const char* s : words) {
    if (platform::equalsNoCase(sWord, s)) return true;
  }
  return false;
}

bool pritfSimpleType(const std::string& sType) {
  return pritfOneOf(sType, {"Boolean", "Byte", "Integer", "Long", "Single", "Double", "Currency",
                            "Decimal", "String", "Date"});
}

// Object types every project knows; TypeName shows any object, Nothing included. Other
// types may be records, which no function takes, so their values are not shown; short
// names that a project might give a record of its own (Line, Data ...) count only with
// their library's name in front (VB.Line).
bool pritfObjectType(const std::string& sType) {
  if (tfStartsWithNoCase(sType, "VB.") && sType.size() > 3) return true;
  return pritfOneOf(
      sType,
      {"Object",        "Form",       "MDIForm",      "Control",      "Collection", "UserControl",
       "PropertyPage",  "StdFont",    "StdPicture",   "IPictureDisp", "IFontDisp",  "TextBox",
       "CommandButton", "CheckBox",   "OptionButton", "ListBox",      "ComboBox",   "PictureBox",
       "HScrollBar",    "VScrollBar", "DriveListBox", "DirListBox",   "FileListBox"});
}

bool pritfEnumType(const std::string& sType) {
  for (const std::string& sEnum : state().enumNames) {
    if (platform::equalsNoCase(sType, sEnum)) return true;
  }
  return false;
}

Shown priShownAs(const std::string& sType) {
  if (pritfSimpleType(sType) || pritfEnumType(sType)) return Shown::kValue;
  if (pritfObjectType(sType)) return Shown::kTypeName;
  return Shown::kNot;
}

// One argument (or the return value) read by the parameter grammar:
// [Optional] [ByVal | ByRef] [ParamArray] name[()] [As type] [= default].
// The default value is never looked at, so its literals and suffixes name nothing.
Item priParseItem(const std::string& sItem) {
  Item item;
  LineList words;
  text_Split(sItem, " ", words);
  int i = 1;
  while (i <= words.ubound() &&
         pritfOneOf(words[i], {"Optional", "ByVal", "ByRef", "ParamArray"})) {
    ++i;
  }
  if (i > words.ubound()) return item;
  std::string sName = words[i].substr(0, words[i].find('='));
  const unsigned char cFirst = sName.empty() ? 0 : static_cast<unsigned char>(sName.front());
  if (!std::isalpha(cFirst) && cFirst < 0x80) return item;
  item.sName = sName;
  if (sName.find('(') != std::string::npos) return item;  // arrays are not shown
  if (pritfEndsWithTypeChar(sName)) {
    item.shown = Shown::kValue;
  } else if (i + 2 <= words.ubound() && platform::equalsNoCase(words[i + 1], "As")) {
    item.shown = priShownAs(words[i + 2]);
  }
  return item;
}

// The item's fragment led by sLead (its name or its ordinal). An optional argument that
// has a type always has a value (its default when left out), so it is shown like others.
std::string prisFragment(const Item& item, const std::string& sLead) {
  switch (item.shown) {
    case Shown::kValue:
      return sLead + "=" + kQuote + " & CStr(" + item.sName + ")";
    case Shown::kTypeName:
      return sLead + "=" + kQuote + " & TypeName(" + item.sName + ")";
    case Shown::kNot:
      break;
  }
  return sLead + "=!" + kQuote;
}

// Where the argument list that opens the rest closes: the ")" that matches the
// declaration's "(", outside string literals. npos when it never closes.
std::size_t prinListEnd(const std::string& sRest) {
  int nDepth = 1;
  bool tfInString = false;
  for (std::size_t i = 0; i < sRest.size(); ++i) {
    const char c = sRest[i];
    if (c == kQuote) tfInString = !tfInString;
    if (tfInString) continue;
    if (c == '(') ++nDepth;
    if (c == ')' && --nDepth == 0) return i;
  }
  return std::string::npos;
}

// The argument list, with the return value as its first item when the procedure has one.
// The return type (As Long()) stands behind the list and is no argument; a statement
// behind the declaration (": x = 1") is no part of it.
std::string prisItemList(const FoundName& found, const std::string& sRest) {
  std::string sArgs = sRest;
  std::string sTail;
  const std::size_t nClose = prinListEnd(sRest);
  if (nClose != std::string::npos) {
    sArgs = sRest.substr(0, nClose);
    sTail = sRest.substr(nClose + 1);
    sTail = sTail.substr(0, sTail.find(':'));
  }
  if (!found.keyword->tfReturnValue) return sArgs;
  const std::string sFirst = found.sName + (found.tfTypeChar ? " As String" : " " + sTail);
  if (platform::trimBlanks(sArgs).empty()) return sFirst;
  return sFirst + ", " + sArgs;
}

// The items of the list: pieces between commas, where a comma inside a string literal
// (a default value such as ", ") separates nothing. Empty pieces count; a comma at the
// very end adds no empty last piece.
std::vector<std::string> priSplitItems(const std::string& sList) {
  if (sList.size() <= 1) return {sList};
  std::vector<std::string> pieces(1);
  bool tfInString = false;
  for (const char c : sList) {
    if (c == kQuote) tfInString = !tfInString;
    if (c == ',' && !tfInString) {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  if (!tfInString && sList.back() == ',') pieces.pop_back();
  return pieces;
}

// Joins fragments into one string expression: "a=" & CStr(a) & ", b=!" and so on. A
// list too long for the lines VB accepts ends with a "..." item.
std::string prisJoin(const std::vector<std::string>& fragments, std::size_t nFrom) {
  if (nFrom >= fragments.size()) return std::string(2, kQuote);
  const std::string sSeparator = " & " + std::string(1, kQuote) + ", ";
  std::string sJoined = kQuote + fragments[nFrom];
  for (std::size_t i = nFrom + 1; i < fragments.size(); ++i) {
    const std::size_t nEllipsis = sSeparator.size() + 4;
    if (sJoined.size() + sSeparator.size() + fragments[i].size() + nEllipsis > kMaxArgExpression) {
      return sJoined + sSeparator + "..." + kQuote;
    }
    sJoined += sSeparator + fragments[i];
  }
  return sJoined;
}

void priBuildExpressions(const FoundName& found, const std::string& sRest,
                         ProcedureAttribs& attribs) {
  const std::vector<std::string> pieces = priSplitItems(prisItemList(found, sRest));
  std::vector<std::string> names;
  std::vector<std::string> ordinals;
  const bool tfReturnValue = found.keyword->tfReturnValue;
  for (const std::string& sPiece : pieces) {
    const Item item = priParseItem(sPiece);
    if (item.sName.empty()) continue;
    const std::size_t nKept = names.size();
    const std::string sOrdinal =
        tfReturnValue ? (nKept == 0 ? "F" : std::to_string(nKept)) : std::to_string(nKept + 1);
    names.push_back(prisFragment(item, item.sName));
    ordinals.push_back(prisFragment(item, sOrdinal));
  }
  const std::string sEmpty(2, kQuote);
  const bool tfHasRV = tfReturnValue && !names.empty();
  attribs.sProcRVName = tfHasRV ? kQuote + names.front() : sEmpty;
  attribs.sProcRVOrd = tfHasRV ? kQuote + ordinals.front() : sEmpty;
  attribs.sArgName = prisJoin(names, tfHasRV ? 1 : 0);
  attribs.sArgOrd = prisJoin(ordinals, tfHasRV ? 1 : 0);
}

}  // namespace

void priGetProcedureAttribs(const std::string& sLine, ProcedureAttribs& attribs) {
  attribs = ProcedureAttribs{};
  rigerr::guard(kModule, "priGetProcedureAttribs", [&] {
    const std::optional<std::string_view> sHead = prisDeclarationHead(sLine);
    if (!sHead) return;
    const FoundName found = priFindName(*sHead);
    if (found.keyword == nullptr) return;
    attribs.sProcID = found.sName + found.keyword->sSuffix;
    attribs.sProcIDTrue = found.sName;
    attribs.sProcType = found.keyword->sType;
    priBuildExpressions(found, sLine.substr(sHead->size() + 1), attribs);
  });
}

std::string prisProcID(const std::string& sLine) {
  const std::optional<std::string_view> sHead = prisDeclarationHead(sLine);
  if (!sHead) return {};
  const FoundNameView found = priFindNameView(*sHead);
  if (found.keyword == nullptr) return {};
  return std::string(found.sName) + found.keyword->sSuffix;
}

bool pritfDeclaresProcedure(const std::string& sLine) noexcept {
  const std::optional<std::string_view> sHead = prisDeclarationHead(sLine);
  return sHead && priFindNameView(*sHead).keyword != nullptr;
}

}  // namespace rigproc
