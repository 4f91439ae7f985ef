// The declaration parse: a procedure's identifiers and type, and four ready-made source
// expressions that list its arguments and return value with their values at run time.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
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

bool pritfEndsWithTypeChar(std::string_view sWord) {
  return !sWord.empty() && kTypeChars.find(sWord.back()) != std::string_view::npos;
}

struct FoundNameView {
  const Keyword* keyword = nullptr;
  std::string_view sName;
  bool tfTypeChar = false;
};

// Where each keyword (given with its leading blank) first stands in the head with a blank
// or the head's start before it, npos where nowhere: one walk over the word starts, as
// every keyword begins with S, F or P (the three Property ones with "Property ").
std::array<std::size_t, std::size(kKeywords)> priKeywordPlaces(std::string_view sHead) noexcept {
  static_assert(std::size(kKeywords) == 5);
  std::array<std::size_t, std::size(kKeywords)> places;
  places.fill(std::string_view::npos);
  const auto startsWith = [](std::string_view sRest, std::string_view sStart) {
    return sRest.size() >= sStart.size() &&
           platform::equalsNoCase(sRest.substr(0, sStart.size()), sStart);
  };
  const auto note = [&](std::size_t k, std::string_view sRest, std::size_t nPos) {
    if (places[k] == std::string_view::npos &&
        startsWith(sRest, std::string_view(kKeywords[k].sText).substr(1))) {
      places[k] = nPos;
    }
  };
  for (std::size_t nPos = 0; nPos < sHead.size();) {
    const std::string_view sRest = sHead.substr(nPos);
    switch (sRest.front() | 0x20) {
      case 's':
        note(0, sRest, nPos);
        break;
      case 'f':
        note(1, sRest, nPos);
        break;
      case 'p':
        if (startsWith(sRest, "Property ")) {
          for (std::size_t k = 2; k < 5; ++k) note(k, sRest, nPos);
        }
        break;
      default:
        break;
    }
    const std::size_t nBlank = sHead.find(' ', nPos);
    if (nBlank == std::string_view::npos) break;
    nPos = nBlank + 1;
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

// What priFindNameView gives, kept for the last head it was asked about: the steps of the
// rigging look at a procedure's declaration in turn, and each would walk it again.
FoundNameView priFindNameViewOnce(std::string_view sHead) noexcept {
  struct Last {
    std::array<char, 200> head{};
    std::size_t nSize = std::string_view::npos;
    const Keyword* keyword = nullptr;
    std::size_t nNameAt = 0;
    std::size_t nNameLength = 0;
    bool tfTypeChar = false;
  };
  thread_local Last last;
  if (sHead.size() == last.nSize &&
      std::memcmp(sHead.data(), last.head.data(), sHead.size()) == 0) {
    if (last.keyword == nullptr) return {};
    return {last.keyword, sHead.substr(last.nNameAt, last.nNameLength), last.tfTypeChar};
  }
  const FoundNameView found = priFindNameView(sHead);
  if (sHead.size() > last.head.size()) return found;
  std::memcpy(last.head.data(), sHead.data(), sHead.size());
  last.nSize = sHead.size();
  last.keyword = found.keyword;
  last.nNameAt =
      found.keyword == nullptr ? 0 : static_cast<std::size_t>(found.sName.data() - sHead.data());
  last.nNameLength = found.sName.size();
  last.tfTypeChar = found.tfTypeChar;
  return found;
}

FoundName priFindName(std::string_view sHead) {
  const FoundNameView found = priFindNameViewOnce(sHead);
  return {found.keyword, std::string(found.sName), found.tfTypeChar};
}

// The declaration's head (the line before its argument list), or nullopt when the line
// has no argument list or a string before it: no declaration has a string before its
// argument list, so a "(" behind a quote stands in a literal such as
// MsgBox "Call Sub Main(x) first".
std::optional<std::string_view> prisDeclarationHead(const std::string& sLine) noexcept {
  const std::size_t nOpen = sLine.find('(');
  if (nOpen == std::string::npos || nOpen == 0) return std::nullopt;
  const std::string_view sHead = std::string_view(sLine).substr(0, nOpen);
  if (sHead.find(kQuote) != std::string_view::npos) return std::nullopt;
  return sHead;
}

enum class Shown { kNot, kValue, kTypeName };

struct Item {
  std::string_view sName;  // in the argument list, which outlives the items
  Shown shown = Shown::kNot;
};

bool pritfOneOf(std::string_view sWord, std::initializer_list<std::string_view> words) {
  for (const std::string_view s : words) {
    if (platform::equalsNoCase(sWord, s)) return true;
  }
  return false;
}

bool pritfSimpleType(std::string_view sType) {
  return pritfOneOf(sType, {"Boolean", "Byte", "Integer", "Long", "Single", "Double", "Currency",
                            "Decimal", "String", "Date"});
}

// Object types every project knows; TypeName shows any object, Nothing included. Other
// types may be records, which no function takes, so their values are not shown; short
// names that a project might give a record of its own (Line, Data ...) count only with
// their library's name in front (VB.Line).
bool pritfObjectType(std::string_view sType) {
  if (tfStartsWithNoCase(sType, "VB.") && sType.size() > 3) return true;
  return pritfOneOf(
      sType,
      {"Object",        "Form",       "MDIForm",      "Control",      "Collection", "UserControl",
       "PropertyPage",  "StdFont",    "StdPicture",   "IPictureDisp", "IFontDisp",  "TextBox",
       "CommandButton", "CheckBox",   "OptionButton", "ListBox",      "ComboBox",   "PictureBox",
       "HScrollBar",    "VScrollBar", "DriveListBox", "DirListBox",   "FileListBox"});
}

bool pritfEnumType(std::string_view sType) {
  for (const std::string& sEnum : state().enumNames) {
    if (platform::equalsNoCase(sType, sEnum)) return true;
  }
  return false;
}

Shown priShownAs(std::string_view sType) {
  if (pritfSimpleType(sType) || pritfEnumType(sType)) return Shown::kValue;
  if (pritfObjectType(sType)) return Shown::kTypeName;
  return Shown::kNot;
}

// One argument (or the return value) read by the parameter grammar:
// [Optional] [ByVal | ByRef] [ParamArray] name[()] [As type] [= default].
// The default value is never looked at, so its literals and suffixes name nothing.
Item priParseItem(std::string_view sItem) {
  Item item;
  // The words are the runs of characters between blanks.
  std::string_view sRest = sItem;
  const auto nextWord = [&sRest]() {
    const std::size_t nStart = std::min(sRest.find_first_not_of(' '), sRest.size());
    const std::size_t nEnd = std::min(sRest.find(' ', nStart), sRest.size());
    const std::string_view sWord = sRest.substr(nStart, nEnd - nStart);
    sRest.remove_prefix(nEnd);
    return sWord;
  };
  std::string_view sWord = nextWord();
  while (!sWord.empty() && pritfOneOf(sWord, {"Optional", "ByVal", "ByRef", "ParamArray"})) {
    sWord = nextWord();
  }
  if (sWord.empty()) return item;
  const std::string_view sName = sWord.substr(0, sWord.find('='));
  const unsigned char cFirst = sName.empty() ? 0 : static_cast<unsigned char>(sName.front());
  if (!std::isalpha(cFirst) && cFirst < 0x80) return item;
  item.sName = sName;
  if (sName.find('(') != std::string_view::npos) return item;  // arrays are not shown
  if (pritfEndsWithTypeChar(sName)) {
    item.shown = Shown::kValue;
    return item;
  }
  const std::string_view sAs = nextWord();
  const std::string_view sType = nextWord();
  if (!sType.empty() && platform::equalsNoCase(sAs, "As")) item.shown = priShownAs(sType);
  return item;
}

// The item's fragment led by sLead (its name or its ordinal), put behind sText. An
// optional argument that has a type always has a value (its default when left out), so it
// is shown like others.
void priAppendFragment(std::string& sText, const Item& item, std::string_view sLead) {
  sText.append(sLead);
  switch (item.shown) {
    case Shown::kValue:
      sText.append("=\" & CStr(").append(item.sName).append(")");
      return;
    case Shown::kTypeName:
      sText.append("=\" & TypeName(").append(item.sName).append(")");
      return;
    case Shown::kNot:
      break;
  }
  sText.append("=!\"");
}

// What leads the fragment of the item kept nth (from 0): its name, or its ordinal (F for
// the return value, the arguments counted from 1); sOrdinal holds an ordinal.
std::string_view prisLead(const std::vector<Item>& items, std::size_t n, bool tfOrdinal,
                          bool tfReturnValue, std::string& sOrdinal) {
  if (!tfOrdinal) return items[n].sName;
  sOrdinal = tfReturnValue ? (n == 0 ? "F" : std::to_string(n)) : std::to_string(n + 1);
  return sOrdinal;
}

// Where the argument list that opens the rest closes: the ")" that matches the
// declaration's "(", outside string literals. npos when it never closes.
std::size_t prinListEnd(std::string_view sRest) {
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
// The list is a view of sRest, or of sBuilt when it takes the return value.
std::string_view prisItemList(const FoundName& found, std::string_view sRest, std::string& sBuilt) {
  std::string_view sArgs = sRest;
  std::string_view sTail;
  const std::size_t nClose = prinListEnd(sRest);
  if (nClose != std::string::npos) {
    sArgs = sArgs.substr(0, nClose);
    sTail = sRest.substr(nClose + 1);
    sTail = sTail.substr(0, sTail.find(':'));
  }
  if (!found.keyword->tfReturnValue) return sArgs;
  std::string& sList = sBuilt;
  sList = found.sName;
  sList.reserve(found.sName.size() + sTail.size() + sArgs.size() + 12);
  if (found.tfTypeChar) {
    sList += " As String";
  } else {
    sList.append(" ").append(sTail);
  }
  if (platform::trimBlanks(sArgs).empty()) return sList;
  return sList.append(", ").append(sArgs);
}

// The items of the list: pieces between commas, where a comma inside a string literal
// (a default value such as ", ") separates nothing. Empty pieces count; a comma at the
// very end adds no empty last piece. Each piece goes to take in turn.
template <class F>
void priSplitItems(std::string_view sList, F&& take) {
  if (sList.size() <= 1) {
    take(sList);
    return;
  }
  bool tfInString = false;
  std::size_t nStart = 0;
  for (std::size_t i = 0; i < sList.size(); ++i) {
    if (sList[i] == kQuote) tfInString = !tfInString;
    if (sList[i] == ',' && !tfInString) {
      take(sList.substr(nStart, i - nStart));
      nStart = i + 1;
    }
  }
  // After a trailing comma outside a literal, the last piece is the empty one behind it.
  if (tfInString || sList.back() != ',') take(sList.substr(nStart));
}

// Joins the fragments of the items from nFrom on into one string expression:
// "a=" & CStr(a) & ", b=!" and so on. A list too long for the lines VB accepts ends with
// a "..." item.
std::string prisJoin(const std::vector<Item>& items, std::size_t nFrom, bool tfOrdinals,
                     bool tfReturnValue) {
  if (nFrom >= items.size()) return std::string(2, kQuote);
  constexpr std::string_view sSeparator = " & \", ";
  constexpr std::size_t nEllipsis = sSeparator.size() + 4;
  std::size_t nLength = 1;  // about what the fragments take
  for (std::size_t i = nFrom; i < items.size(); ++i) {
    nLength += sSeparator.size() + 2 * items[i].sName.size() + 24;
  }
  std::string sJoined;
  sJoined.reserve(std::min(nLength, kMaxArgExpression + nEllipsis));
  std::string sOrdinal;
  sJoined.append(1, kQuote);
  priAppendFragment(sJoined, items[nFrom],
                    prisLead(items, nFrom, tfOrdinals, tfReturnValue, sOrdinal));
  std::string sFragment;
  for (std::size_t i = nFrom + 1; i < items.size(); ++i) {
    sFragment.clear();
    priAppendFragment(sFragment, items[i], prisLead(items, i, tfOrdinals, tfReturnValue, sOrdinal));
    if (sJoined.size() + sSeparator.size() + sFragment.size() + nEllipsis > kMaxArgExpression) {
      return sJoined.append(sSeparator).append("...").append(1, kQuote);
    }
    sJoined.append(sSeparator).append(sFragment);
  }
  return sJoined;
}

void priBuildExpressions(const FoundName& found, std::string_view sRest, ProcedureAttribs& attribs,
                         unsigned nExpressions) {
  if ((nExpressions & kAllExpressions) == 0) return;
  std::string sBuilt;
  const std::string_view sList = prisItemList(found, sRest, sBuilt);
  std::vector<Item> items;
  items.reserve(8);
  priSplitItems(sList, [&items](std::string_view sPiece) {
    const Item item = priParseItem(sPiece);
    if (!item.sName.empty()) items.push_back(item);
  });
  const bool tfReturnValue = found.keyword->tfReturnValue;
  const bool tfHasRV = tfReturnValue && !items.empty();
  if ((nExpressions & kExprRVName) != 0) {
    attribs.sProcRVName.assign(tfHasRV ? 1 : 2, kQuote);
    if (tfHasRV) priAppendFragment(attribs.sProcRVName, items.front(), items.front().sName);
  }
  if ((nExpressions & kExprRVOrd) != 0) {
    std::string sOrdinal;
    attribs.sProcRVOrd.assign(tfHasRV ? 1 : 2, kQuote);
    if (tfHasRV) {
      priAppendFragment(attribs.sProcRVOrd, items.front(),
                        prisLead(items, 0, true, tfReturnValue, sOrdinal));
    }
  }
  if ((nExpressions & kExprArgName) != 0) {
    attribs.sArgName = prisJoin(items, tfHasRV ? 1 : 0, false, tfReturnValue);
  }
  if ((nExpressions & kExprArgOrd) != 0) {
    attribs.sArgOrd = prisJoin(items, tfHasRV ? 1 : 0, true, tfReturnValue);
  }
}

}  // namespace

void priGetProcedureAttribs(const std::string& sLine, ProcedureAttribs& attribs,
                            unsigned nExpressions) {
  attribs = ProcedureAttribs{};
  rigerr::guard(kModule, "priGetProcedureAttribs", [&] {
    const std::optional<std::string_view> sHead = prisDeclarationHead(sLine);
    if (!sHead) return;
    const FoundName found = priFindName(*sHead);
    if (found.keyword == nullptr) return;
    attribs.sProcID = found.sName + found.keyword->sSuffix;
    attribs.sProcIDTrue = found.sName;
    attribs.sProcType = found.keyword->sType;
    priBuildExpressions(found, std::string_view(sLine).substr(sHead->size() + 1), attribs,
                        nExpressions);
  });
}

std::string prisProcID(const std::string& sLine) {
  const std::optional<std::string_view> sHead = prisDeclarationHead(sLine);
  if (!sHead) return {};
  const FoundNameView found = priFindNameViewOnce(*sHead);
  if (found.keyword == nullptr) return {};
  return std::string(found.sName) + found.keyword->sSuffix;
}

namespace {

// A declaration's name is the head's last word, and a keyword's last word (Sub, Function,
// Let, Set or Get) stands right before it, blanks between: a head without that declares
// nothing, and most lines are settled here without walking their words.
bool pritfMayDeclare(std::string_view sHead) noexcept {
  const std::size_t nEnd = sHead.find_last_not_of(' ');
  if (nEnd == std::string_view::npos) return false;
  const std::size_t nBlank = sHead.rfind(' ', nEnd);
  if (nBlank == std::string_view::npos) return false;
  const std::size_t nLast = sHead.find_last_not_of(' ', nBlank);
  if (nLast == std::string_view::npos) return false;
  const std::string_view sBefore = sHead.substr(0, nLast + 1);
  const auto endsWith = [sBefore](std::string_view sWord) {
    return sBefore.size() >= sWord.size() &&
           platform::equalsNoCase(sBefore.substr(sBefore.size() - sWord.size()), sWord);
  };
  switch (sBefore.back() | 0x20) {
    case 'b':
      return endsWith("Sub");
    case 'n':
      return endsWith("Function");
    case 't':
      return endsWith("Let") || endsWith("Set") || endsWith("Get");
    default:
      return false;
  }
}

}  // namespace

bool pritfDeclaresProcedure(const std::string& sLine) noexcept {
  const std::optional<std::string_view> sHead = prisDeclarationHead(sLine);
  return sHead && pritfMayDeclare(*sHead) && priFindNameViewOnce(*sHead).keyword != nullptr;
}

}  // namespace rigproc
