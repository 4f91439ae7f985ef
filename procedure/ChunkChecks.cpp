// The tests that decide whether a chunk is rigged and with which blocks: skip tag and
// triggers, fences without partner, code merged for good, runtime modules, procedures on
// one line; and what the Declarations section tells about the module.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "log/RunSummary.h"
#include "log/modRigLog.h"
#include "platform/Text.h"
#include "procedure/RigProcedureState.h"
#include "rigerr/ProcScope.h"
#include "support/modTextUtil.h"

namespace rigproc {
namespace {

void priNoteSkipping() {
  log_LogEvent_Note("        Skipping to next procedure...");
}

// The line with the text of its string literals taken out (each literal reads ""), so
// that a trigger looks at code only.
std::string prisWithoutLiterals(const std::string& sLine) {
  std::string sCode;
  bool tfInString = false;
  for (const char c : sLine) {
    if (c == '"') {
      tfInString = !tfInString;
      sCode += c;
    } else if (!tfInString) {
      sCode += c;
    }
  }
  return sCode;
}

// A trigger string fires when the line contains it or matches it as a whole pattern;
// inside string literals only when it holds a quote itself. sCode is the line without
// its literals' text (the line itself when it holds none).
bool pritfLineMatches(std::string_view sLine, std::string_view sCode, const LikePattern& trigger) {
  const std::string& sTrigger = trigger.sPattern();
  const std::string_view sText = sTrigger.find('"') == std::string::npos ? sCode : sLine;
  if (trigger.tfTextIn(sText)) return true;
  // Plain text not found in the line cannot match it as a whole either.
  return !trigger.tfPlain() && trigger.tfMatches(sText);
}

int prinLineCount() {
  int nCount = 0;
  for (const std::string& sLine : state().logicalLines) {
    if (!sLine.empty()) ++nCount;
  }
  return nCount;
}

enum class Fired { No, Trigger, LineCount };

// Some trigger of the set may fire on a line with these pairs.
bool pritfAnyMayFire(const std::vector<LikePattern>& triggers, const platform::BytePairs& pairs) {
  // A plain loop: the few triggers of a set are not worth a general search's set-up.
  for (const LikePattern& trigger : triggers) {
    if (trigger.tfMayFire(pairs)) return true;
  }
  return false;
}

// The first trigger of the set that fires on the line, or none; pairs are the line's.
const LikePattern* priFiredTrigger(const std::vector<LikePattern>& triggers,
                                   const platform::BytePairs& pairs, const std::string& sLine) {
  std::string sStripped;
  bool tfCode = false;
  std::string_view sCode;
  for (const LikePattern& trigger : triggers) {
    if (!trigger.tfMayFire(pairs)) continue;
    if (!tfCode) {
      tfCode = true;
      const bool tfLiterals = sLine.find('"') != std::string::npos;
      if (tfLiterals) sStripped = prisWithoutLiterals(sLine);
      sCode = tfLiterals ? std::string_view(sStripped) : sLine;
    }
    if (pritfLineMatches(sLine, sCode, trigger)) return &trigger;
  }
  return nullptr;
}

// The walk shared by both trigger sets; sWhat begins each note. A line's byte pairs rule
// out most triggers before any search; the line without its literals is made only for a
// trigger they leave. A walk that sees every line also tells, for the set told (when
// given), the first line on which one of its triggers may fire: a later walk of that set
// starts there.
Fired priTriggerFires(const PreparedPatterns& triggers, int nLineCountLimit,
                      const std::string& sWhat, LinePairs& linePairs,
                      const PreparedPatterns* told = nullptr) {
  const SeriesState& s = state();
  const int nLines = s.logicalLines.ubound();
  if (triggers) {
    const std::vector<LikePattern>& set = *triggers;
    std::vector<platform::BytePairs>& pairsOf = linePairs.lines;
    const bool tfOwnStart = told == nullptr && linePairs.nToldFrom > 0;
    const int nFrom = tfOwnStart ? linePairs.nToldFrom : 1;
    const std::vector<LikePattern>* toldSet = told != nullptr ? told->get() : nullptr;
    int nToldFrom = toldSet != nullptr ? 0 : -1;  // 0: not yet found
    // The pairs of lines that no walk has seen yet, all at once: the walk reads them alone.
    if (pairsOf.size() > static_cast<std::size_t>(nLines)) pairsOf.clear();
    pairsOf.reserve(static_cast<std::size_t>(nLines));
    for (auto i = static_cast<int>(pairsOf.size()) + 1; i <= nLines; ++i) {
      pairsOf.emplace_back(s.logicalLines[i]);
    }
    for (int i = nFrom; i <= nLines; ++i) {
      const platform::BytePairs pairs = pairsOf[static_cast<std::size_t>(i - 1)];
      if (nToldFrom == 0 && pritfAnyMayFire(*toldSet, pairs)) nToldFrom = i;
      if (!pritfAnyMayFire(set, pairs)) continue;
      const LikePattern* fired = priFiredTrigger(set, pairs, s.logicalLines[i]);
      if (fired == nullptr) continue;
      log_LogEvent_Note("        " + sWhat + "\"" + fired->sPattern() + "\" found in \"" +
                        s.rawLines[i] + "\"");
      return Fired::Trigger;
    }
    // Every line was seen: the told set need not look before its first possible line.
    if (nToldFrom >= 0) linePairs.nToldFrom = nToldFrom == 0 ? nLines + 1 : nToldFrom;
  }
  if (linePairs.nLineCount < 0) linePairs.nLineCount = prinLineCount();
  const int nCount = linePairs.nLineCount;
  if (nCount > 0 && nLineCountLimit > 0 && nCount < nLineCountLimit) {
    log_LogEvent_Note("        " + sWhat + "line count < " + std::to_string(nLineCountLimit));
    return Fired::LineCount;
  }
  return Fired::No;
}

void priNoteAndSkip(const std::string& sWhat, const std::string& sRawLine) {
  log_LogEvent_Note("        " + sWhat + sRawLine);
  priNoteSkipping();
}

}  // namespace

bool pritfSkipTagPresent() {
  return rigerr::guard(kModule, "pritfSkipTagPresent", false, [] {
    const SeriesState& s = state();
    int i = 0;
    for (const std::string& sLine : s.logicalLines) {
      ++i;
      if (!tfHoldsTag(sLine, s.sSkipTag)) continue;
      log_LogEvent_Note("        Found skip tag: " + s.rawLines[i]);
      priNoteSkipping();
      if (!s.tfDeclarationsChunk) ++summary_Counts().nSkippedTag;
      return true;
    }
    return false;
  });
}

bool pritfSkipTriggerPresent(LinePairs& pairs) {
  return rigerr::guard(kModule, "pritfSkipTriggerPresent", false, [&] {
    const SeriesState& s = state();
    const Fired fired = priTriggerFires(s.skipTriggers, s.nSkipLineCount, "Skip triggered: ", pairs,
                                        &s.altBlockTriggers);
    if (fired == Fired::No) return false;
    priNoteSkipping();
    ++(fired == Fired::Trigger ? summary_Counts().nSkippedTrigger
                               : summary_Counts().nSkippedLineCount);
    return true;
  });
}

bool pritfAltBlockTriggerPresent(LinePairs& pairs) {
  return rigerr::guard(kModule, "pritfAltBlockTriggerPresent", false, [&] {
    const SeriesState& s = state();
    return priTriggerFires(s.altBlockTriggers, s.nAltBlockLineCount,
                           "Alt blocks triggered: ", pairs) != Fired::No;
  });
}

void priCheckForModuleID() {
  rigerr::guard(kModule, "priCheckForModuleID", [] {
    for (const std::string& sLine : state().logicalLines) {
      if (!tfStartsWithNoCase(sLine, "Attribute VB_Name")) continue;
      const std::size_t nEquals = sLine.find('=');
      if (nEquals == std::string::npos || nEquals + 1 == sLine.size()) continue;
      std::string sName(platform::trimLeftBlanks(std::string_view(sLine).substr(nEquals + 1)));
      std::erase(sName, '"');
      if (!sName.empty()) state().sModuleID = sName;
      return;
    }
  });
}

// The module's type from the header that VB writes at its top (a standard module has
// none), so that a template can treat class modules and forms differently.
void priCheckForModuleType() {
  struct Mark {
    const char* sText;
    const char* sType;
  };
  static const Mark kMarks[] = {
      {"VERSION 1.0 CLASS", "Class"},
      {"Begin VB.Form", "Form"},
      {"Begin VB.MDIForm", "Form"},
      {"Begin Form", "Form"},
      {"Begin MDIForm", "Form"},
      {"Begin VB.UserControl", "UserControl"},
      {"Begin VB.PropertyPage", "PropertyPage"},
      {"Begin VB.UserDocument", "UserDocument"},
  };
  SeriesState& s = state();
  for (const std::string& sLine : s.logicalLines) {
    for (const Mark& mark : kMarks) {
      if (!tfStartsWithNoCase(sLine, mark.sText)) continue;
      s.sModuleType = mark.sType;
      return;
    }
  }
}

// The enums the Declarations section declares: arguments of these types show a number.
void priCollectEnumNames() {
  SeriesState& s = state();
  s.enumNames.clear();
  for (const std::string& sLine : s.logicalLines) {
    // A line without the word has no enum to declare (nor a length the split would refuse).
    if (sLine.size() <= static_cast<std::size_t>(kMaxTextLength) &&
        platform::findNoCase(sLine, "enum") == std::string::npos) {
      continue;
    }
    LineList words;
    text_Split(sLine, " ", words);
    int i = 1;
    if (words.ubound() >= 2 && (platform::equalsNoCase(words[1], "Public") ||
                                platform::equalsNoCase(words[1], "Private"))) {
      i = 2;
    }
    if (i + 1 == words.ubound() && platform::equalsNoCase(words[i], "Enum")) {
      s.enumNames.push_back(words[i + 1]);
    }
  }
}

// A fence without its partner (a hand edit): neither removing nor adding blocks can be
// right, so the chunk stays as it is.
bool pritfUnpairedFence() {
  return rigerr::guard(kModule, "pritfUnpairedFence", false, [] {
    const SeriesState& s = state();
    int nOpen = 0;
    int i = 0;
    for (const std::string& sLine : s.logicalLines) {
      ++i;
      if (tfHoldsTag(sLine, s.sBlockBeginTag)) {
        if (nOpen > 0) break;
        nOpen = i;
      } else if (tfHoldsTag(sLine, s.sBlockEndTag)) {
        if (nOpen == 0) {
          priNoteAndSkip("Unpaired fence: ", s.rawLines[i]);
          return true;
        }
        nOpen = 0;
      }
    }
    if (nOpen == 0) return false;
    priNoteAndSkip("Unpaired fence: ", s.rawLines[nOpen]);
    return true;
  });
}

// Merge keeps all code for good, so a fence left without its partner can go as well.
void priDropUnpairedFences() {
  rigerr::guard(kModule, "priDropUnpairedFences", [] {
    SeriesState& s = state();
    // Merge removed the paired fences already: a chunk without a fence left is not rebuilt.
    const auto tfFence = [&s](const std::string& sLine) {
      return tfHoldsTag(sLine, s.sBlockBeginTag) || tfHoldsTag(sLine, s.sBlockEndTag);
    };
    if (std::none_of(s.logicalLines.begin(), s.logicalLines.end(), tfFence)) return;
    LineList raw;
    LineList logical;
    for (int i = 1; i <= s.rawLines.ubound(); ++i) {
      const std::string& sLine = s.logicalLines[i];
      if (tfFence(sLine)) {
        log_LogEvent_Note("        Unpaired fence: " + s.rawLines[i]);
        continue;
      }
      raw.append(s.rawLines[i]);
      logical.append(sLine);
    }
    s.rawLines = std::move(raw);
    s.logicalLines = std::move(logical);
  });
}

// Code that Merge left for good: a second set of it would declare everything twice.
bool pritfMergedCodePresent() {
  return rigerr::guard(kModule, "pritfMergedCodePresent", false, [] {
    const SeriesState& s = state();
    // The mark is a comment: only a line whose code opens with an apostrophe is compared
    // with it, and the mark is made for the first such line.
    std::string sMark;
    for (const std::string& sRaw : s.rawLines) {
      std::size_t nCode = 0;
      while (nCode < sRaw.size() && sRaw[nCode] == ' ') ++nCode;
      if (nCode == sRaw.size() || sRaw[nCode] != '\'') continue;
      const std::string_view sCode = std::string_view(sRaw).substr(nCode);
      if (sMark.empty()) sMark = sMergedMark();
      if (!tfStartsWithNoCase(sCode, sMark)) continue;
      priNoteAndSkip("Found merged code: ", sRaw);
      return true;
    }
    return false;
  });
}

// A runtime module (the code that the inserted blocks call) must never call itself: Apply
// and Merge leave the whole module alone. Remove still takes out what an older rigging
// put in.
bool pritfRuntimeModule() {
  return rigerr::guard(kModule, "pritfRuntimeModule", false, [] {
    SeriesState& s = state();
    for (const std::string& sRaw : s.rawLines) {
      if (!tfStartsWithNoCase(platform::trimLeftBlanks(sRaw), kRuntimeMark)) continue;
      s.tfRuntimeModule = true;
      log_LogEvent_Note("        Runtime module, never rigged: " + sRaw);
      return true;
    }
    return false;
  });
}

bool pritfOneLineProcedure() {
  const SeriesState& s = state();
  if (s.logicalLines.ubound() != 1 || !procedure_tfFoundEndOfProcedure(s.logicalLines[1])) {
    return false;
  }
  log_LogEvent_Note("        Procedure on a single line left as it is: " + s.rawLines[1]);
  priNoteSkipping();
  return true;
}

bool pritfProcedureChunk() {
  const SeriesState& s = state();
  return !s.logicalLines.empty() && procedure_tfFoundBegOfProcedure(s.logicalLines[1]);
}

}  // namespace rigproc
