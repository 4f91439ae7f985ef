// The reading half of the VB6 checker: physical lines into logical lines, the designer
// header, the Declarations section, procedures and their statements.

#include "engine/shipped_VbCheck.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

namespace vbcheck {
namespace {

// The length stays the same, so a position found in the lowered text is valid in the original;
// behindThen, findElse and classify rely on that. The cast to unsigned char is needed because
// tolower is undefined for negative values.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// Bytes from 0x80 up count as part of a name, so accented letters do not split an identifier in
// two.
bool isIdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The words of a code text outside string literals, lower-cased.
std::vector<std::string> wordsOf(std::string_view code) {
  std::vector<std::string> words;
  bool tfString = false;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(lower(word));
    word.clear();
  };
  for (char c : code) {
    if (c == '"') {
      flush();
      // A doubled quote inside a literal flips the flag twice, so the scan is still inside the
      // string afterwards.
      tfString = !tfString;
    } else if (!tfString &&
               (isIdentChar(c) ||
                (!word.empty() && std::string_view("%&!#@$").find(c) != std::string_view::npos))) {
      // A type suffix is kept when it directly follows a word: "a$ & b" gives "a$" and "b", since
      // the "&" finds no word begun and is dropped. Dots also separate, so "Err.Number" gives two
      // words.
      word += c;
    } else {
      flush();
    }
  }
  flush();
  return words;
}

// Compares whole words regardless of case, so "If" does not match "Iffy". Blanks and punctuation
// between the words are ignored.
bool startsWithWords(std::string_view code, std::string_view words) {
  const std::vector<std::string> have = wordsOf(code);
  const std::vector<std::string> want = wordsOf(words);
  if (have.size() < want.size()) return false;
  return std::equal(want.begin(), want.end(), have.begin());
}

// Splits at ":" separators outside string literals (":=" is a named argument).
std::vector<std::string> splitStatements(std::string_view code) {
  std::vector<std::string> pieces;
  std::string piece;
  bool tfString = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') tfString = !tfString;
    if (!tfString && c == ':' && (i + 1 >= code.size() || code[i + 1] != '=')) {
      pieces.push_back(trim(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The last piece is added even when empty, so the result has at least one entry and "a:" gives
  // "a" and "". Callers must skip empty pieces.
  pieces.push_back(trim(piece));
  return pieces;
}

// Arguments of a call: top-level commas outside strings and parentheses.
int countArgs(std::string_view args) {
  const std::string text = trim(args);
  // Blank text has to be caught here, since the count below starts at one.
  if (text.empty()) return 0;
  int nArgs = 1;
  int nDepth = 0;
  bool tfString = false;
  for (char c : text) {
    if (c == '"') tfString = !tfString;
    if (tfString) continue;
    if (c == '(') ++nDepth;
    if (c == ')') --nDepth;
    // In a, f(b, c), "x,y" the comma inside f stands at depth 1 and the one in the literal is
    // skipped, which leaves two separators and three arguments. An omitted argument still counts,
    // because its comma does.
    if (c == ',' && nDepth == 0) ++nArgs;
  }
  return nArgs;
}

struct Logical {
  // Number, counted from 1, of the first physical line of the statement.
  int nLine = 0;
  std::string sCode;  // without comment; continued pieces joined by one blank
};

std::vector<std::string> physicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // CR LF is one line end. Skipping the LF keeps the line numbers right; a lone CR or LF also
      // ends a line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // Adds a last line that has no line end. Text that does end in one gets no extra empty line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The code of a physical line before its comment; false when a string is left open.
bool codeOf(const std::string& line, std::string& code) {
  bool tfString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Doubled quotes flip the flag twice, so an apostrophe behind them is still inside the literal
    // and starts no comment.
    if (line[i] == '"') tfString = !tfString;
    if (!tfString && line[i] == '\'') {
      code = line.substr(0, i);
      return true;
    }
  }
  code = line;
  return !tfString;
}

// Gives one entry per statement line, including empty entries for blank and comment lines. Faults
// in the text are added to problems and the reading goes on, so one bad line does not hide later
// ones.
std::vector<Logical> logicalLines(const std::string& text, std::vector<std::string>& problems) {
  const std::vector<std::string> lines = physicalLines(text);
  std::vector<Logical> result;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Logical logical{static_cast<int>(i + 1), ""};
    int nContinued = 0;
    for (;;) {
      std::string code;
      if (!codeOf(lines[i], code)) {
        problems.push_back("line " + std::to_string(i + 1) + ": string literal not closed");
      }
      // codeOf cuts the line at the apostrophe, so a shorter code means there was a comment.
      const bool tfComment = code.size() != lines[i].size();
      std::string bare = trim(code);
      // The underscore needs a blank before it, or must stand alone; "a_" is simply a name.
      const bool tfContinued =
          bare == "_" || (bare.size() >= 2 && bare.substr(bare.size() - 2) == " _");
      if (!tfContinued) {
        logical.sCode += bare;
        break;
      }
      if (tfComment) {
        problems.push_back("line " + std::to_string(i + 1) +
                           ": comment behind a continuation mark");
      }
      // Drops the mark and joins with one blank, so "x = a _" followed by "+ b" becomes "x = a +
      // b".
      logical.sCode += trim(bare.substr(0, bare.size() - 1)) + " ";
      // VB6 accepts at most 24 continuation marks in one statement. The lines are still joined
      // beyond that, with a problem for each further mark.
      if (++nContinued > 24) {
        problems.push_back("line " + std::to_string(i + 1) + ": more than 24 continuations");
      }
      if (i + 1 >= lines.size()) {
        problems.push_back("line " + std::to_string(i + 1) +
                           ": continuation at the end of the file");
        break;
      }
      std::string next;
      (void)codeOf(lines[i + 1], next);
      // The index is not advanced before this break, so the empty or comment line becomes a
      // logical line of its own in the next round.
      if (trim(next).empty()) {
        problems.push_back("line " + std::to_string(i + 1) +
                           ": continuation runs into an empty or comment line");
        break;
      }
      // Moves the outer index too, so a joined line is not read a second time as a statement.
      ++i;
    }
    // Needed after the early breaks, which leave the joining blank at the end.
    logical.sCode = trim(logical.sCode);
    result.push_back(logical);
  }
  return result;
}

// The designer description (forms, user controls) or class header, up to the attributes.
std::size_t skipHeader(const std::vector<Logical>& lines, bool& tfObjectModule,
                       std::vector<std::string>& problems) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i].sCode.empty()) ++i;
  // Without a VERSION line first there is no header, as in a standard module, and reading starts
  // at index 0 with tfObjectModule unchanged.
  if (i >= lines.size() || !startsWithWords(lines[i].sCode, "VERSION")) return 0;
  tfObjectModule = true;
  int nDepth = 0;
  for (++i; i < lines.size(); ++i) {
    const std::vector<std::string> words = wordsOf(lines[i].sCode);
    if (words.empty()) continue;
    if (words[0] == "begin" || words[0] == "beginproperty") ++nDepth;
    // A closing word must stand alone on its line to lower the depth.
    if ((words[0] == "end" || words[0] == "endproperty") && words.size() == 1) --nDepth;
    if (nDepth < 0)
      problems.push_back("line " + std::to_string(lines[i].nLine) + ": End without Begin");
    // The header ends at the End that closes the outermost Begin. With a control inside a form the
    // depth runs 1, 2, 1, 0, and the last End returns the index of the line behind it.
    if (nDepth <= 0 && words[0] == "end") return i + 1;
  }
  problems.push_back("designer header not closed");
  // Returning the line count leaves the reader nothing to parse, so an unclosed header is not
  // followed by misleading problems about its lines.
  return lines.size();
}

// Words that can stand before ":" as a statement of their own, such as "Beep: x = 1" or "Else: y =
// 2", and so are not labels. Entries must be lower case because isLabelName compares them with a
// lowered word.
const char* const kLabelKeywords[] = {
    "beep",   "call",   "case",   "close", "const", "dim",        "do",        "else",   "end",
    "erase",  "error",  "exit",   "for",   "get",   "gosub",      "goto",      "if",     "input",
    "kill",   "let",    "load",   "lock",  "loop",  "lset",       "mid",       "name",   "next",
    "on",     "open",   "option", "print", "put",   "raiseevent", "randomize", "redim",  "rem",
    "reset",  "resume", "return", "rset",  "seek",  "select",     "set",       "static", "stop",
    "unload", "unlock", "wend",   "while", "width", "with",       "write"};

bool isLabelName(const std::string& word) {
  if (word.empty() || std::isalpha(static_cast<unsigned char>(word[0])) == 0) return false;
  if (!std::all_of(word.begin(), word.end(), isIdentChar)) return false;
  const std::string low = lower(word);
  return std::none_of(std::begin(kLabelKeywords), std::end(kLabelKeywords),
                      [&](const char* k) { return low == k; });
}

// A leading line number or label; the rest of the line comes back in rest.
std::string takeLabel(const std::string& code, std::string& rest) {
  std::size_t n = 0;
  while (n < code.size() && std::isdigit(static_cast<unsigned char>(code[n])) != 0) ++n;
  // Digits are a line number when a blank or the end of the line follows: "10 x = 1" gives label
  // "10" and rest "x = 1".
  if (n > 0 && (n == code.size() || isBlank(code[n]))) {
    rest = trim(code.substr(n));
    return code.substr(0, n);
  }
  std::size_t w = 0;
  while (w < code.size() && isIdentChar(code[w])) ++w;
  // "Fail: Resume Next" gives label "Fail" and rest "Resume Next". The test for "=" keeps a named
  // argument such as "Name:=1" from being read as a label.
  if (w > 0 && w < code.size() && code[w] == ':' && (w + 1 >= code.size() || code[w + 1] != '=') &&
      isLabelName(code.substr(0, w))) {
    rest = trim(code.substr(w + 1));
    return code.substr(0, w);
  }
  // With no label the whole code comes back in rest, so the caller can go on with rest in either
  // case.
  rest = code;
  return {};
}

// Position just behind the word "Then" outside strings, or npos.
std::size_t behindThen(const std::string& code) {
  const std::string low = lower(code);
  bool tfString = false;
  for (std::size_t i = 0; i + 4 <= low.size(); ++i) {
    if (low[i] == '"') tfString = !tfString;
    if (tfString || low.compare(i, 4, "then") != 0) continue;
    // Both neighbours are checked so that "then" inside a longer name, such as "Athena", is not
    // taken for the keyword.
    const bool tfStart = i == 0 || !isIdentChar(low[i - 1]);
    const bool tfEnd = i + 4 == low.size() || !isIdentChar(low[i + 4]);
    if (tfStart && tfEnd) return i + 4;
  }
  return std::string::npos;
}

// Position of the first word "Else" outside strings, or npos.
std::size_t findElse(const std::string& code) {
  const std::string low = lower(code);
  bool tfString = false;
  for (std::size_t i = 0; i + 4 <= low.size(); ++i) {
    if (low[i] == '"') tfString = !tfString;
    if (tfString || low.compare(i, 4, "else") != 0) continue;
    // The same whole-word test; it also keeps "ElseIf" from matching, because an "i" follows.
    if ((i == 0 || !isIdentChar(low[i - 1])) && (i + 4 == low.size() || !isIdentChar(low[i + 4]))) {
      return i;
    }
  }
  return std::string::npos;
}

// Reads one module from top to bottom. read sends each logical line to one of two states: outside
// a procedure to startProcedure or moduleStatement, inside one to procedureLine. Statements pile
// up in proc_ until endProcedure hands it to the structure and pairing checks. The flags and
// constants are not reset between texts, so each module needs a Reader of its own, and the options
// and report it refers to must outlive it.
class Reader {
 public:
  Reader(const Options& options, Report& report) : options_(options), report_(report) {}

  void read(const std::string& text);

 private:
  void moduleStatement(const Logical& line);
  void procedureLine(const Logical& line);
  bool startProcedure(const Logical& line);
  void endProcedure(const Logical& line, const std::string& sKind);
  void declarationRest(const Logical& line);
  void appendStatements(const std::string& code, int nLine, std::vector<Stmt>& out);
  Stmt classify(const std::string& piece, int nLine);
  void checkRuntimeCall(const Stmt& stmt);
  void checkConstants(const std::string& code, int nLine);
  void problem(int nLine, const std::string& text) {
    report_.problems.push_back("line " + std::to_string(nLine) + ": " + text);
  }

  const Options& options_;
  Report& report_;
  bool tfObjectModule_ = false;
  bool tfInProcedure_ = false;
  // Set by the first procedure and not cleared again; from then on moduleStatement rejects
  // declarations.
  bool tfSeenProcedure_ = false;
  std::string sTypeBlock_;  // "type" or "enum" while inside one
  // Lower-case names, as wordsOf gives them, collected from the Declarations section and looked up
  // by checkConstants.
  std::set<std::string> constants_;
  // The procedure being read; startProcedure replaces it whole.
  Procedure proc_;
};

void Reader::read(const std::string& text) {
  const std::vector<Logical> lines = logicalLines(text, report_.problems);
  for (std::size_t i = skipHeader(lines, tfObjectModule_, report_.problems); i < lines.size();
       ++i) {
    if (lines[i].sCode.empty()) continue;
    if (tfInProcedure_) {
      procedureLine(lines[i]);
    } else if (startProcedure(lines[i])) {
      declarationRest(lines[i]);
    } else {
      moduleStatement(lines[i]);
    }
  }
  // Reported at the line of the declaration. Such a procedure is not counted and does not reach
  // the checks in endProcedure.
  if (tfInProcedure_) problem(proc_.nLine, proc_.sName + " has no End line");
}

// Tests whether the line opens a procedure and, if so, switches the reader into it. On false
// nothing has changed, so the caller can try the line as something else. "Private Declare
// Function" is refused, because the word after the modifiers is "declare".
bool Reader::startProcedure(const Logical& line) {
  const std::vector<std::string> words = wordsOf(line.sCode);
  std::size_t w = 0;
  while (w < words.size() && (words[w] == "public" || words[w] == "private" ||
                              words[w] == "friend" || words[w] == "static")) {
    ++w;
  }
  if (w >= words.size() || w + 1 >= words.size()) return false;
  std::string sKind;
  if (words[w] == "sub") sKind = "Sub";
  if (words[w] == "function") sKind = "Function";
  if (words[w] == "property" &&
      (words[w + 1] == "get" || words[w + 1] == "let" || words[w + 1] == "set")) {
    sKind = "Property";
    // Steps over Get, Let or Set so that the name is the next word for all kinds: "Private
    // Property Get Foo()" ends with w at "get" and the name "foo".
    ++w;
  }
  if (sKind.empty() || line.sCode.find('(') == std::string::npos) return false;
  proc_ = Procedure{};
  proc_.sKind = sKind;
  proc_.sName = words[w + 1];
  proc_.nLine = line.nLine;
  tfInProcedure_ = true;
  tfSeenProcedure_ = true;
  return true;
}

// Statements behind a declaration on its line belong to the body; an End statement
// among them ends the procedure there (a procedure written on one line).
void Reader::declarationRest(const Logical& line) {
  const std::vector<std::string> pieces = splitStatements(line.sCode);
  // A single piece means nothing follows the declaration on its line, and the body comes from the
  // lines below.
  if (pieces.size() < 2) return;
  std::vector<std::string> body(pieces.begin() + 1, pieces.end());
  const std::vector<std::string> last = wordsOf(body.back());
  const bool tfEnd = last.size() == 2 && last[0] == "end" &&
                     (last[1] == "sub" || last[1] == "function" || last[1] == "property");
  if (tfEnd) body.pop_back();
  std::string rest;
  // The pieces are joined again because appendStatements does its own splitting and must see the
  // whole rest to handle a single-line If.
  for (const std::string& piece : body) rest += (rest.empty() ? "" : ": ") + piece;
  if (!trim(rest).empty()) appendStatements(rest, line.nLine, proc_.body);
  // Comes after the statements are added, because endProcedure runs the checks at once. For "Sub
  // A(): x = 1: End Sub" the body holds "x = 1" by then.
  if (tfEnd) endProcedure(line, last[1]);
}

void Reader::endProcedure(const Logical& line, const std::string& sKind) {
  // A wrong End kind is reported but still closes the procedure, so the following lines are read
  // in the right state.
  if (sKind != lower(proc_.sKind)) problem(line.nLine, "End " + sKind + " closes a " + proc_.sKind);
  proc_.tfEnded = true;
  tfInProcedure_ = false;
  ++report_.nProcedures;
  // proc_ must be complete here, since both checks see the whole body; their findings land in the
  // same report.
  checkStructure(proc_, report_.problems);
  checkPairing(proc_, options_, report_);
}

void Reader::procedureLine(const Logical& line) {
  const std::vector<std::string> words = wordsOf(line.sCode);
  if (words.empty()) {
    // Code without a single word, such as stray punctuation, is kept as a statement rather than
    // dropped.
    appendStatements(line.sCode, line.nLine, proc_.body);
    return;
  }
  // The End line has to be recognised before the general path, which would store it as an ordinary
  // statement.
  if (words.size() == 2 && words[0] == "end" &&
      (words[1] == "sub" || words[1] == "function" || words[1] == "property")) {
    endProcedure(line, words[1]);
    return;
  }
  if (words[0] == "attribute") return;  // member attributes behind a declaration
  // startProcedure has already replaced proc_ when this reports. The unfinished procedure is
  // therefore neither counted nor checked, and reading goes on inside the new one.
  if (startProcedure(line)) {
    problem(line.nLine, "a procedure starts inside another");
    return;
  }
  checkConstants(line.sCode, line.nLine);
  appendStatements(line.sCode, line.nLine, proc_.body);
}

void Reader::moduleStatement(const Logical& line) {
  const std::vector<std::string> words = wordsOf(line.sCode);
  if (line.sCode[0] == '#') return;  // conditional compilation
  // Stands behind the "#" test, so conditional compilation lines are still accepted between
  // procedures.
  if (tfSeenProcedure_) {
    problem(line.nLine, "only comments may stand between procedures: " + line.sCode);
    return;
  }
  // Members of a Type or Enum start with arbitrary names, so lines are skipped until the End that
  // matches the block.
  if (!sTypeBlock_.empty()) {
    if (words.size() == 2 && words[0] == "end" && words[1] == sTypeBlock_) sTypeBlock_.clear();
    return;
  }
  static const char* const kAllowed[] = {
      "attribute", "option", "private", "public",     "global",  "dim",     "const",  "declare",
      "type",      "enum",   "event",   "implements", "defbool", "defbyte", "defint", "deflng",
      "defcur",    "defsng", "defdbl",  "defdate",    "defstr",  "defobj",  "defvar", "friend"};
  if (line.sCode[0] == '#') return;  // conditional compilation
  if (std::none_of(std::begin(kAllowed), std::end(kAllowed),
                   [&](const char* k) { return words[0] == k; })) {
    problem(line.nLine, "not a Declarations statement: " + line.sCode);
    return;
  }
  const bool tfPublic = words[0] == "public" || words[0] == "global";
  const auto has = [&](const char* word) {
    return std::find(words.begin(), words.end(), word) != words.end();
  };
  // VB6 does not allow these as public members of forms, classes and controls. Public Enum is
  // allowed there and so is not listed.
  if (tfObjectModule_ && tfPublic &&
      (has("const") || has("declare") || has("type") || words[0] == "global")) {
    problem(line.nLine, "not allowed as a Public member of an object module: " + line.sCode);
  }
  for (const char* block : {"type", "enum"}) {
    // The keyword may come first or follow a modifier, as in "Private Type T". From the next line
    // on, the block's members are skipped.
    if (words.size() >= 2 && (words[0] == block || words[1] == block) && !has("declare"))
      sTypeBlock_ = block;
  }
  const auto constWord = std::find(words.begin(), words.end(), "const");
  if (constWord != words.end() && constWord + 1 != words.end() && !has("declare")) {
    // insert reports false when the name is already in the set, which is how a second declaration
    // shows. Names are lower case, so a difference in case alone is still a duplicate.
    if (!constants_.insert(*(constWord + 1)).second) {
      problem(line.nLine, "constant " + *(constWord + 1) + " declared twice");
    }
  }
}

// Names of the rigging's constants (ZINTH_...) must be declared in the module.
void Reader::checkConstants(const std::string& code, int nLine) {
  for (const std::string& word : wordsOf(code)) {
    // The prefix is lower case because wordsOf lowers its words. The lookup can be made line by
    // line, since declarations must stand before the first procedure and the set is complete by
    // then. Text inside literals is not examined.
    if (word.rfind("zinth_", 0) == 0 && constants_.count(word) == 0) {
      problem(nLine, "constant " + word + " is not declared in the module");
    }
  }
}

// Turns one logical line into statements at the end of out. It calls itself for the two branches
// of a single-line If, which makes those statements children of the If instead of neighbours.
void Reader::appendStatements(const std::string& code, int nLine, std::vector<Stmt>& out) {
  std::string rest;
  const std::string sLabel = takeLabel(code, rest);
  if (!sLabel.empty()) {
    Stmt label;
    label.kind = Stmt::kLabel;
    label.nLine = nLine;
    // Lowered to match the jump targets, which classify takes from lower-case words.
    label.sTarget = lower(sLabel);
    out.push_back(label);
  }
  const std::vector<std::string> pieces = splitStatements(rest);
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (pieces[p].empty()) continue;
    // Rem makes the rest of the line a comment, including any pieces behind further colons. codeOf
    // cuts just at apostrophes, so Rem has to be handled here.
    if (startsWithWords(pieces[p], "Rem")) return;
    const std::size_t nThen =
        startsWithWords(pieces[p], "If") ? behindThen(pieces[p]) : std::string::npos;
    // Code behind Then marks the single-line form. With nothing there it is a block If, which
    // classify handles like other statements.
    if (nThen != std::string::npos && !trim(pieces[p].substr(nThen)).empty()) {
      // A single-line If owns the rest of the line, ":" included.
      std::string whole = pieces[p];
      // For "If a Then x = 1: y = 2 Else z = 3" the split cut at the colon, so the pieces are
      // joined again. Then thenPart gets "x = 1" and "y = 2", and elsePart gets "z = 3".
      for (std::size_t q = p + 1; q < pieces.size(); ++q) whole += ": " + pieces[q];
      Stmt single;
      single.kind = Stmt::kSingleIf;
      single.nLine = nLine;
      single.sCode = whole;
      const std::string body = whole.substr(behindThen(whole));
      const std::size_t nElse = findElse(body);
      // Without an Else, nElse is npos and substr returns the whole body.
      appendStatements(trim(body.substr(0, nElse)), nLine, single.thenPart);
      if (nElse != std::string::npos)
        appendStatements(trim(body.substr(nElse + 4)), nLine, single.elsePart);
      out.push_back(single);
      // The If has used up the remaining pieces; going on would add them a second time.
      return;
    }
    out.push_back(classify(pieces[p], nLine));
  }
}

// Chooses the kind of a statement from its leading words. The chain takes the first match, so
// narrower forms must stand before wider ones. What it leaves unclassified is then tried as a call
// to the runtime.
Stmt Reader::classify(const std::string& piece, int nLine) {
  Stmt s;
  s.nLine = nLine;
  s.sCode = piece;
  const std::vector<std::string> w = wordsOf(piece);
  const auto is = [&](std::initializer_list<const char*> words) {
    // The length test comes first, so the index below stays inside the word list.
    if (w.size() < words.size()) return false;
    std::size_t i = 0;
    for (const char* word : words) {
      if (w[i++] != word) return false;
    }
    return true;
  };
  const std::string second = w.size() > 1 ? w[1] : "";
  if (is({"if"}))
    s.kind = Stmt::kIfBlock;
  else if (is({"elseif"}))
    s.kind = Stmt::kElseIf;
  else if (is({"else"}) && w.size() == 1)
    s.kind = Stmt::kElse;
  else if (is({"end", "if"}) || is({"endif"}))
    s.kind = Stmt::kEndIf;
  else if (is({"select", "case"}))
    s.kind = Stmt::kSelect;
  else if (is({"case"})) {
    s.kind = Stmt::kCase;
    s.tfCaseElse = second == "else";
  } else if (is({"end", "select"}))
    s.kind = Stmt::kEndSelect;
  else if (is({"for"}))
    s.kind = Stmt::kFor;
  else if (is({"next"}))
    s.kind = Stmt::kNext;
  else if (is({"do"}))
    s.kind = Stmt::kDo;
  else if (is({"loop"}))
    s.kind = Stmt::kLoop;
  else if (is({"while"}))
    s.kind = Stmt::kWhile;
  else if (is({"wend"}))
    s.kind = Stmt::kWend;
  else if (is({"with"}))
    s.kind = Stmt::kWith;
  else if (is({"end", "with"}))
    s.kind = Stmt::kEndWith;
  else if (is({"exit", "for"}))
    s.kind = Stmt::kExitFor;
  else if (is({"exit", "do"}))
    s.kind = Stmt::kExitDo;
  else if (is({"exit"}) && (second == "sub" || second == "function" || second == "property")) {
    s.kind = Stmt::kExitProc;
    s.sExitKind = second == "sub" ? "Sub" : second == "function" ? "Function" : "Property";
  } else if (is({"goto"})) {
    s.kind = Stmt::kGoTo;
    s.sTarget = second;
  } else if (is({"gosub"})) {
    s.kind = Stmt::kGoSub;
    s.sTarget = second;
  } else if (is({"return"}))
    s.kind = Stmt::kReturn;
  else if (is({"on", "error", "resume", "next"}))
    s.kind = Stmt::kOnErrorResumeNext;
  else if (is({"on", "error", "goto"}) && w.size() == 4 && w[3] == "0")
    s.kind = Stmt::kOnErrorOff;
  else if (is({"on", "error", "goto"}) && w.size() == 4) {
    // "On Error GoTo 0" was taken by the branch above, so the fourth word here is a real target.
    s.kind = Stmt::kOnErrorGoTo;
    s.sTarget = w[3];
  } else if (is({"resume"}) && w.size() == 2 && second != "next" && second != "0") {
    // "Resume Next", "Resume 0" and a bare "Resume" jump to no label and fall through to the next
    // branch.
    s.kind = Stmt::kResumeLabel;
    s.sTarget = second;
  } else if (is({"resume"}))
    s.kind = Stmt::kResumeOther;
  else if (is({"end"}) && w.size() == 1)
    s.kind = Stmt::kEndProgram;
  else if (is({"dim"}) || is({"static"}) || is({"const"}))
    s.kind = Stmt::kDim;
  if (s.kind != Stmt::kOther || w.empty()) return s;
  // Both call forms are accepted: in "Call Foo(a)" the procedure is the second word, in "Foo a"
  // the first.
  const std::string callee = w[0] == "call" ? second : w[0];
  const std::size_t nBehind = lower(piece).find(callee) + callee.size();
  if (piece.find_first_not_of(" \t", nBehind) != std::string::npos &&
      piece[piece.find_first_not_of(" \t", nBehind)] == '=') {
    return s;  // an assignment, not a call
  }
  for (const RuntimeProc& proc : options_.runtime) {
    const std::string name = lower(proc.sName);
    const std::string prefix = name.substr(0, name.find('_') + 1);
    // The shared prefix is enough for a match. With Rig_Push in the list, "Rig_Pusj x" also counts
    // as a runtime call through "rig_", and checkRuntimeCall can then report the unknown name
    // instead of letting it pass as ordinary code.
    if (callee == name || callee.rfind(prefix, 0) == 0) {
      s.kind = Stmt::kRuntimeCall;
      s.sTarget = callee;
    }
  }
  if (s.kind == Stmt::kRuntimeCall) checkRuntimeCall(s);
  return s;
}

void Reader::checkRuntimeCall(const Stmt& stmt) {
  // Here the full name must match, unlike the prefix match in classify.
  const auto known =
      std::find_if(options_.runtime.begin(), options_.runtime.end(),
                   [&](const RuntimeProc& p) { return lower(p.sName) == stmt.sTarget; });
  if (known == options_.runtime.end()) {
    problem(stmt.nLine, "the runtime has no procedure " + stmt.sTarget);
    return;
  }
  std::string args = stmt.sCode.substr(lower(stmt.sCode).find(stmt.sTarget) + stmt.sTarget.size());
  args = trim(args);
  // With Call the parentheses enclose the argument list: "Call Rig_Push(a, b)" leaves "a, b" and
  // counts two. Without Call they belong to an argument, so they stay and hide their commas from
  // the count.
  if (startsWithWords(stmt.sCode, "Call") && args.size() >= 2 && args.front() == '(' &&
      args.back() == ')') {
    args = args.substr(1, args.size() - 2);
  }
  const int nArgs = countArgs(args);
  if (nArgs != known->nArgs) {
    problem(stmt.nLine, known->sName + " takes " + std::to_string(known->nArgs) +
                            " arguments, given " + std::to_string(nArgs));
  }
}

}  // namespace

Report checkModule(const std::string& sText, const Options& options) {
  Report report;
  // A new Reader for each module, so no constants or flags carry over from the one before.
  Reader(options, report).read(sText);
  return report;
}

// Collects names and argument counts of the public procedures, in the form classify and
// checkRuntimeCall expect in the options. Problems in the text are discarded, because this pass
// just gathers signatures.
std::vector<RuntimeProc> runtimeProcsOf(const std::string& sBasText) {
  std::vector<std::string> ignored;
  std::vector<RuntimeProc> procs;
  for (const Logical& line : logicalLines(sBasText, ignored)) {
    const std::vector<std::string> words = wordsOf(line.sCode);
    // Public must be written out; a procedure without it is left out of the list.
    if (words.size() < 3 || words[0] != "public" || (words[1] != "sub" && words[1] != "function"))
      continue;
    const std::size_t open = line.sCode.find('(');
    const std::size_t close = line.sCode.find(')', open);
    if (open == std::string::npos || close == std::string::npos) continue;
    // "Public Sub Rig_Push(a, b)" leaves "Public Sub Rig_Push" as head. The text behind its last
    // blank is the name, in its original case for use in messages, and the part between the
    // parentheses counts as two.
    const std::string head = trim(line.sCode.substr(0, open));
    procs.push_back({head.substr(head.rfind(' ') + 1),
                     countArgs(line.sCode.substr(open + 1, close - open - 1))});
  }
  return procs;
}

}  // namespace vbcheck
