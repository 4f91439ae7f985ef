// The declaration parse: a procedure's identifiers and type, and four ready-made source
// expressions that list its arguments and return value with their values at run time.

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

// The name behind the first keyword that gives one word; words before it play no part.
FoundName priFindName(const std::string& sHead) {
  FoundName found;
  for (const Keyword& keyword : kKeywords) {
    const std::size_t nPos = platform::findNoCase(sHead, keyword.sText);
    if (nPos == std::string::npos) continue;
    const std::size_t nBehind = nPos + std::string_view(keyword.sText).size();
    std::string sName(platform::trimBlanks(std::string_view(sHead).substr(nBehind)));
    const bool tfTypeChar = pritfEndsWithTypeChar(sName);
    if (tfTypeChar) sName.pop_back();
    if (sName.empty() || sName.find(' ') != std::string::npos) continue;
    found = {&keyword, sName, tfTypeChar};
    break;
  }
  return found;
}

struct Item {
  std::string sName;
  bool tfSimple = false;
  bool tfOptional = false;
};

bool pritfSimpleType(const std::string& sType) {
  static const char* const kSimple[] = {"Boolean", "Byte",     "Integer", "Long",   "Single",
                                        "Double",  "Currency", "Decimal", "String", "Date"};
  for (const char* sSimple : kSimple) {
    if (platform::equalsNoCase(sType, sSimple)) return true;
  }
  return false;
}

// One argument (or the return value): its name, whether its value can be shown through
// CStr, whether it may be missing.
Item priParseItem(const std::string& sItem) {
  Item item;
  LineList words;
  text_Split(sItem, " ", words);
  if (words.empty()) return item;
  item.sName = words[words.ubound()];
  for (int i = 1; i <= words.ubound(); ++i) {
    const std::string& sWord = words[i];
    if (platform::equalsNoCase(sWord, "Optional")) {
      item.tfOptional = true;
    } else if (pritfEndsWithTypeChar(sWord)) {
      item.sName = sWord;
      item.tfSimple = true;
      return item;
    } else if (platform::equalsNoCase(sWord, "As")) {
      item.sName = words[i - 1];
      item.tfSimple = i < words.ubound() && pritfSimpleType(words[i + 1]);
      return item;
    } else if (sWord == "=") {
      item.sName = words[i - 1];
    }
  }
  return item;
}

// The item's fragment led by sLead (its name or its ordinal).
std::string prisFragment(const Item& item, const std::string& sLead) {
  const bool tfArray = item.sName.find('(') != std::string::npos;
  if (!item.tfSimple || tfArray) return sLead + "=!" + kQuote;
  const std::string sShow = "CStr(" + item.sName + ")";
  if (!item.tfOptional) return sLead + "=" + kQuote + " & " + sShow;
  return sLead + "=" + kQuote + " & IIf(IsMissing(" + item.sName + "), " + kQuote + "?" + kQuote +
         ", " + sShow + ")";
}

// The argument list, with the return value as its first item when the procedure has one.
std::string prisItemList(const FoundName& found, const std::string& sRest) {
  std::string sArgs = sRest;
  std::string sTail;
  const std::size_t nClose = sRest.rfind(')');
  if (nClose != std::string::npos) {
    sArgs = sRest.substr(0, nClose);
    sTail = sRest.substr(nClose + 1);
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

// Joins fragments into one string expression: "a=" & CStr(a) & ", b=!" and so on.
std::string prisJoin(const std::vector<std::string>& fragments, std::size_t nFrom) {
  if (nFrom >= fragments.size()) return std::string(2, kQuote);
  std::string sJoined = kQuote + fragments[nFrom];
  for (std::size_t i = nFrom + 1; i < fragments.size(); ++i) {
    sJoined += " & " + std::string(1, kQuote) + ", " + fragments[i];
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
    const std::size_t nOpen = sLine.find('(');
    if (nOpen == std::string::npos || nOpen == 0) return;
    // No declaration has a string before its argument list: a "(" behind a quote stands
    // in a literal such as MsgBox "Call Sub Main(x) first".
    if (sLine.find(kQuote) < nOpen) return;
    // A blank in front, so that a keyword at the start of the line has one before it too.
    std::string sHead(1, ' ');
    sHead.append(sLine, 0, nOpen);
    const FoundName found = priFindName(sHead);
    if (found.keyword == nullptr) return;
    attribs.sProcID = found.sName + found.keyword->sSuffix;
    attribs.sProcIDTrue = found.sName;
    attribs.sProcType = found.keyword->sType;
    priBuildExpressions(found, sLine.substr(nOpen + 1), attribs);
  });
}

}  // namespace rigproc
