// The control-flow half of the VB6 checker: block structure and labels of a procedure,
// then every path through it, to see that what it pushes on the runtime's stack is
// popped again before each way out.

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

#include "engine/shipped_VbCheck.h"

namespace vbcheck {
namespace {

// Matches the opening and closing statements of one procedure, then simulates the ways control can
// run through it while counting pushes and pops. The structure pass writes its findings into the
// statements themselves, as indexes of branch heads, partners and loop exits, and the path walk
// steers by those indexes, so checkStructure has to run before checkPairing. The walk keeps a list
// of pending states and drops a state it has met before. Procedures without a push are not walked.
// Both halves report through at(), which puts the line and the procedure's name in front of the
// text.
std::string lower(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string at(const Procedure& proc, int nLine) {
  return "line " + std::to_string(nLine) + " (" + proc.sName + "): ";
}

// ---- structure ----

struct Open {
  // An index into the procedure's body, through which the later heads and the closer reach the
  // opening statement.
  int nIndex;
  std::vector<Stmt*> exits;  // Exit For / Exit Do waiting for the loop's end
};

// Keeps one stack of open blocks for each kind of block, so a closer is paired with the latest
// open block of its own kind. The body must not grow or shrink during the pass, because the stacks
// hold indexes and pointers into it.
class Structure {
 public:
  Structure(Procedure& proc, std::vector<std::string>& problems)
      : proc_(proc), problems_(problems) {}

  // Jump targets are checked last, since a GoTo may name a label further down and labels_ is
  // complete only after every statement was visited. What is left on a stack after the visits was
  // never closed.
  void run() {
    std::vector<Stmt>& body = proc_.body;
    for (int i = 0; i < static_cast<int>(body.size()); ++i) visit(body[i], i);
    for (const auto& [kind, open] : opened()) {
      for (const Open& o : *open) problem(body[o.nIndex].nLine, kind + " is not closed");
    }
    for (Stmt& s : body) checkTargets(s);
  }

 private:
  std::vector<std::pair<std::string, std::vector<Open>*>> opened() {
    return {{"If", &ifs_}, {"Select Case", &selects_}, {"For", &fors_},
            {"Do", &dos_}, {"While", &whiles_},        {"With", &withs_}};
  }

  void problem(int nLine, const std::string& text) { problems_.push_back(at(proc_, nLine) + text); }

  void visit(Stmt& s, int i) {
    std::vector<Stmt>& body = proc_.body;
    switch (s.kind) {
      case Stmt::kIfBlock:
        ifs_.push_back({i, {}});
        break;
      case Stmt::kElseIf:
      case Stmt::kElse:
        if (ifs_.empty()) return problem(s.nLine, "Else without If");
        // Looking at the last head is enough: once an Else is recorded, any further head of the
        // same If is reported here, an ElseIf too.
        if (!body[ifs_.back().nIndex].heads.empty() &&
            body[body[ifs_.back().nIndex].heads.back()].kind == Stmt::kElse) {
          problem(s.nLine, "a second Else in one If");
        }
        body[ifs_.back().nIndex].heads.push_back(i);
        break;
      case Stmt::kEndIf:
        closeIf(i);
        break;
      case Stmt::kSelect:
        selects_.push_back({i, {}});
        break;
      case Stmt::kCase:
        if (selects_.empty()) return problem(s.nLine, "Case outside Select Case");
        body[selects_.back().nIndex].heads.push_back(i);
        // Copied up to the Select statement, where the walk reads it to decide whether all the
        // cases can be passed over.
        if (s.tfCaseElse) body[selects_.back().nIndex].tfCaseElse = true;
        break;
      case Stmt::kEndSelect:
        close(selects_, i, "End Select");
        break;
      case Stmt::kFor:
        fors_.push_back({i, {}});
        break;
      case Stmt::kNext:
        closeNext(s, i);
        break;
      case Stmt::kDo:
        dos_.push_back({i, {}});
        break;
      case Stmt::kLoop:
        close(dos_, i, "Loop");
        break;
      case Stmt::kWhile:
        whiles_.push_back({i, {}});
        break;
      case Stmt::kWend:
        close(whiles_, i, "Wend");
        break;
      case Stmt::kWith:
        withs_.push_back({i, {}});
        break;
      case Stmt::kEndWith:
        close(withs_, i, "End With");
        break;
      case Stmt::kLabel:
        if (!labels_.insert(s.sTarget).second)
          problem(s.nLine, "label " + s.sTarget + " defined twice");
        break;
      default:
        break;
    }
    noteExits(s);
  }

  // Exit statements, also those inside a single-line If, wait for their loop's end.
  void noteExits(Stmt& s) {
    if (s.kind == Stmt::kExitFor) waitForLoop(s, fors_, "Exit For outside For");
    if (s.kind == Stmt::kExitDo) waitForLoop(s, dos_, "Exit Do outside Do");
    if (s.kind == Stmt::kExitProc && s.sExitKind != proc_.sKind) {
      problem(s.nLine, "Exit " + s.sExitKind + " in a " + proc_.sKind);
    }
    // Exits inside a single-line If are not body statements of their own, so visit() does not meet
    // them; they are reached through their parts.
    for (auto* part : {&s.thenPart, &s.elsePart}) {
      for (Stmt& inner : *part) noteExits(inner);
    }
  }

  // The innermost loop of the matching kind takes the exit: an Exit For in a Do loop inside a For
  // waits for the For.
  void waitForLoop(Stmt& s, std::vector<Open>& loops, const std::string& complaint) {
    if (loops.empty()) return problem(s.nLine, complaint);
    loops.back().exits.push_back(&s);
  }

  void close(std::vector<Open>& open, int i, const std::string& closer) {
    std::vector<Stmt>& body = proc_.body;
    if (open.empty()) return problem(body[i].nLine, closer + " without its opening statement");
    const int head = open.back().nIndex;
    body[head].nPartner = i;
    body[i].nPartner = head;
    // Every head points to the closer, so a branch that runs into the next head can jump straight
    // to the end of the block.
    for (int h : body[head].heads) body[h].nPartner = i;
    // The exits continue behind the closer. If the closer is the last statement, this index equals
    // the body's size, which the walk takes as the end line.
    for (Stmt* exit : open.back().exits) exit->nLoopExit = i + 1;
    open.pop_back();
  }

  void closeIf(int i) {
    if (ifs_.empty()) return problem(proc_.body[i].nLine, "End If without If");
    // The End If becomes the last head before the block is closed, so falseBranch() finds it as
    // the place to go when no branch is taken.
    proc_.body[ifs_.back().nIndex].heads.push_back(i);
    close(ifs_, i, "End If");
  }

  // "Next i, j" closes two loops.
  void closeNext(const Stmt& s, int i) {
    // A plain Next has no comma and closes one loop; "Next i, j" has one comma and closes two, the
    // inner loop first. Both For statements then point to this Next, while its own nPartner ends
    // as the outer For.
    const auto nVars = std::count(s.sCode.begin(), s.sCode.end(), ',') + 1;
    for (long n = 0; n < nVars; ++n) close(fors_, i, "Next");
  }

  void checkTargets(const Stmt& s) {
    // Names are compared as they stand, so the labels and the jumps must arrive in the same case.
    const bool tfJump = s.kind == Stmt::kGoTo || s.kind == Stmt::kGoSub ||
                        s.kind == Stmt::kOnErrorGoTo || s.kind == Stmt::kResumeLabel;
    if (tfJump && labels_.count(s.sTarget) == 0) problem(s.nLine, "no label " + s.sTarget);
    for (auto* part : {&s.thenPart, &s.elsePart}) {
      for (const Stmt& inner : *part) checkTargets(inner);
    }
  }

  Procedure& proc_;
  std::vector<std::string>& problems_;
  std::vector<Open> ifs_, selects_, fors_, dos_, whiles_, withs_;
  std::set<std::string> labels_;
};

// ---- paths ----

constexpr int kNoTrap = -1;
// Negative, like kNoTrap, so neither can be mistaken for the index of a label.
constexpr int kResumeNext = -2;

// Holds all that decides how a path goes on. Two paths that arrive with equal states would
// continue alike, so the second can be dropped.
struct State {
  int nIndex;
  int nDepth;
  int nTrap;  // label index of the active error trap, kNoTrap or kResumeNext
  bool tfInTrap;
  // Compares all four fields; with one left out, the set would take different states for the same
  // and lose paths.
  friend bool operator<(const State& a, const State& b) {
    return std::tie(a.nIndex, a.nDepth, a.nTrap, a.tfInTrap) <
           std::tie(b.nIndex, b.nDepth, b.nTrap, b.tfInTrap);
  }
};

// Kinds from which an error edge is followed. Calls into the runtime are not among them, so a push
// or pop has no error edge of its own.
bool canRaise(const Stmt& s) {
  switch (s.kind) {
    case Stmt::kOther:
    case Stmt::kIfBlock:
    case Stmt::kSingleIf:
    case Stmt::kSelect:
    case Stmt::kCase:
    case Stmt::kFor:
    case Stmt::kNext:
    case Stmt::kDo:
    case Stmt::kLoop:
    case Stmt::kWhile:
    case Stmt::kWend:
    case Stmt::kWith:
    case Stmt::kGoSub:
      return true;
    default:
      return false;
  }
}

// Walks the procedure from a list of pending states: step() takes one and queues its successors.
// Conditions are not evaluated, so both outcomes of a test are followed.
class Paths {
 public:
  Paths(const Procedure& proc, const Options& options, Report& report)
      : proc_(proc),
        options_(options),
        report_(report),
        push_(lower(options.sPushCall)),
        pop_(lower(options.sPopCall)),
        raise_(lower(options.sRaiseCall)) {
    for (int i = 0; i < static_cast<int>(proc.body.size()); ++i) {
      if (proc.body[i].kind == Stmt::kLabel) labels_[proc.body[i].sTarget] = i;
    }
  }

  void run() {
    queue({0, 0, kNoTrap, false});
    while (!work_.empty()) {
      const State s = work_.back();
      work_.pop_back();
      step(s);
    }
    report_.nWaysOut += static_cast<int>(waysOut_.size());
    report_.nErrorJumps += static_cast<int>(errorJumps_.size());
  }

 private:
  void queue(const State& s) {
    // A loop that returns to its head with the same depth and trap is not walked again.
    if (seen_.insert(s).second) work_.push_back(s);
  }

  void problem(int nLine, const std::string& text) {
    const std::string p = at(proc_, nLine) + text;
    // One statement can be reached in several states, for example with and without an active trap,
    // and would repeat its message.
    if (std::find(report_.problems.begin(), report_.problems.end(), p) == report_.problems.end()) {
      report_.problems.push_back(p);
    }
  }

  void wayOut(int nLine, const std::string& how, int nDepth) {
    // Keyed by line and manner, so an exit reached in several states counts once; balanced exits
    // count as well.
    waysOut_.insert(std::to_string(nLine) + " " + how);
    if (nDepth != 0) {
      problem(nLine, "the way out by " + how + " leaves " + std::to_string(nDepth) +
                         " entry on the stack");
    }
  }

  int labelIndex(const std::string& name) const {
    const auto it = labels_.find(name);
    return it == labels_.end() ? -1 : it->second;
  }

  // Error edge of a statement that can raise.
  // A block If whose condition is a call into the runtime, which traps its own errors.
  bool tfRuntimeCondition(const Stmt& s) const {
    if (s.kind != Stmt::kIfBlock) return false;
    const std::string code = lower(s.sCode);
    return std::any_of(options_.runtime.begin(), options_.runtime.end(), [&](const RuntimeProc& p) {
      // Only a condition that begins with the call matches, its opening parenthesis included, so a
      // longer name with the same start is not taken for it.
      return code.rfind("if " + lower(p.sName) + "(", 0) == 0;
    });
  }

  void raise(const Stmt& s, const State& st) {
    if (!options_.tfErrorPaths || !canRaise(s) || st.nTrap == kResumeNext) return;
    if (tfRuntimeCondition(s)) return;
    // With no trap set, or while the trap is already handling an error, VB6 passes a new error to
    // the caller. That leaves the procedure, so the current depth must be zero.
    if (st.tfInTrap || st.nTrap == kNoTrap) {
      wayOut(s.nLine, st.tfInTrap ? "an error inside the trap" : "an error with no trap set",
             st.nDepth);
      return;
    }
    errorJumps_.insert(s.nLine);
    // The depth is the one before the statement. The trap stays recorded, so it can catch again
    // after a Resume.
    queue({st.nTrap, st.nDepth, st.nTrap, true});
  }

  void step(const State& st) {
    const std::vector<Stmt>& body = proc_.body;
    // An index behind the last statement means that control ran into the end line.
    if (st.nIndex >= static_cast<int>(body.size())) {
      wayOut(proc_.tfEnded ? body.empty() ? proc_.nLine : body.back().nLine + 1 : proc_.nLine,
             "End " + proc_.sKind, st.nDepth);
      return;
    }
    const Stmt& s = body[st.nIndex];
    // Comes before the statement's own effect, so an error carries the old state into the trap.
    raise(s, st);
    State next = st;
    next.nIndex = st.nIndex + 1;
    switch (s.kind) {
      case Stmt::kIfBlock:
        queue(next);
        falseBranch(s, 0, st);
        return;
      case Stmt::kElseIf:
      case Stmt::kElse:
      case Stmt::kCase:
        next.nIndex = s.nPartner;  // the branch before it is done
        break;
      case Stmt::kSelect:
        // Starts each branch behind its Case line; a Case line itself is reached only by running
        // out of the branch above it.
        for (int h : s.heads) queue({h + 1, st.nDepth, st.nTrap, st.tfInTrap});
        // Without a Case Else no case may match, and control goes on at the End Select.
        if (!s.tfCaseElse) queue({s.nPartner, st.nDepth, st.nTrap, st.tfInTrap});
        return;
      case Stmt::kFor:
      case Stmt::kWhile:
      case Stmt::kDo:
        // The body may run or be skipped, so both are queued; skipping continues behind the
        // closing statement.
        queue(next);
        next.nIndex = s.nPartner + 1;
        break;
      case Stmt::kNext:
      case Stmt::kWend:
        next.nIndex = s.nPartner;
        break;
      case Stmt::kLoop:
        queue(next);
        next.nIndex = s.nPartner;
        break;
      case Stmt::kSingleIf:
        for (const State& after : runPart(s.thenPart, st)) queue(after);
        // Without an Else part the false outcome simply goes on to the next statement, which the
        // queue call below the switch does.
        if (s.elsePart.empty()) break;
        for (const State& after : runPart(s.elsePart, st)) queue(after);
        return;
      default: {
        std::vector<State> after = simple(s, st);
        for (const State& a : after) queue(a);
        return;
      }
    }
    // An Else, Case, Next, Wend or Loop whose block was never closed still has -1 as its partner,
    // and the path ends here.
    if (next.nIndex >= 0) queue(next);
  }

  // The trapped error raised again: from inside the trap it goes to the caller; anywhere
  // else into the procedure's own trap.
  std::vector<State> raiseAgain(const Stmt& s, const State& st) {
    if (st.tfInTrap || st.nTrap == kNoTrap) {
      wayOut(s.nLine, "raising the error to the caller", st.nDepth);
      return {};
    }
    // With On Error Resume Next in force the error is passed over and the next statement runs.
    if (st.nTrap == kResumeNext) return {{st.nIndex + 1, st.nDepth, st.nTrap, false}};
    errorJumps_.insert(s.nLine);
    return {{st.nTrap, st.nDepth, st.nTrap, true}};
  }

  void falseBranch(const Stmt& ifStmt, std::size_t k, const State& st) {
    if (k >= ifStmt.heads.size()) return;
    const int h = ifStmt.heads[k];
    const Stmt& head = proc_.body[h];
    // An ElseIf can be false too, so the heads behind it are tried as well. With heads ElseIf,
    // Else, End If the walk enters the ElseIf and the Else branch but does not go straight to the
    // End If, because an Else ends the search.
    if (head.kind == Stmt::kElseIf) falseBranch(ifStmt, k + 1, st);
    queue({head.kind == Stmt::kEndIf ? h : h + 1, st.nDepth, st.nTrap, st.tfInTrap});
  }

  // The Then or Else part of a single-line If; the states in which it falls through.
  std::vector<State> runPart(const std::vector<Stmt>& part, const State& st) {
    std::vector<State> states{st};
    for (const Stmt& s : part) {
      std::vector<State> nextStates;
      for (const State& cur : states) {
        raise(s, cur);
        for (const State& a : simple(s, cur)) {
          // Inner statements share the index of the whole If, so index + 1 means going on within
          // the part, and any other index leaves it. In "If a(i) = 0 Then Exit Do Else GoTo Again"
          // both parts lead elsewhere, and nothing falls through.
          if (a.nIndex == cur.nIndex + 1) {
            nextStates.push_back({st.nIndex, a.nDepth, a.nTrap, a.tfInTrap});
          } else {
            queue(a);
          }
        }
      }
      states = nextStates;
    }
    // What remains has run the whole part and continues behind the If.
    for (State& s : states) s.nIndex = st.nIndex + 1;
    return states;
  }

  // Statements whose effect does not depend on the block structure around them. The
  // result holds the states that follow; nIndex + 1 means "the next statement".
  std::vector<State> simple(const Stmt& s, const State& st) {
    State next = st;
    next.nIndex = st.nIndex + 1;
    switch (s.kind) {
      case Stmt::kRuntimeCall:
        if (!raise_.empty() && s.sTarget == raise_) return raiseAgain(s, st);
        if (s.sTarget == push_) {
          if (st.nDepth > 0) problem(s.nLine, "a second push");
          ++next.nDepth;
        } else if (s.sTarget == pop_) {
          // Ends the path after the report, so the depth never falls below zero.
          if (st.nDepth == 0) {
            problem(s.nLine, "a pop with nothing pushed");
            return {};
          }
          --next.nDepth;
        }
        return {next};
      case Stmt::kExitProc:
        wayOut(s.nLine, "Exit " + s.sExitKind, st.nDepth);
        return {};
      case Stmt::kExitFor:
      case Stmt::kExitDo:
        next.nIndex = s.nLoopExit;
        return s.nLoopExit < 0 ? std::vector<State>{} : std::vector<State>{next};
      case Stmt::kGoTo:
        next.nIndex = labelIndex(s.sTarget);
        return next.nIndex < 0 ? std::vector<State>{} : std::vector<State>{next};
      case Stmt::kOnErrorGoTo:
        // A missing label gives -1, the value of kNoTrap, so the walk goes on as if no trap were
        // set.
        next.nTrap = labelIndex(s.sTarget);
        return {next};
      case Stmt::kOnErrorOff:
        next.nTrap = kNoTrap;
        return {next};
      case Stmt::kOnErrorResumeNext:
        next.nTrap = kResumeNext;
        return {next};
      case Stmt::kResumeLabel:
        if (!st.tfInTrap) problem(s.nLine, "Resume outside an error trap");
        next.nIndex = labelIndex(s.sTarget);
        // Resume ends the handling of the error, so a later error can jump into the trap again.
        next.tfInTrap = false;
        return next.nIndex < 0 ? std::vector<State>{} : std::vector<State>{next};
      case Stmt::kResumeOther:
        // A bare Resume or Resume Next returns to the place of the error, which the state does not
        // record.
        problem(s.nLine, "Resume without a label cannot be followed: " + s.sCode);
        return {};
      // A GoSub is walked as a plain statement that goes on behind itself, so Return has nowhere
      // to go back to and ends the path. End stops the program, which is not counted as a way out.
      case Stmt::kReturn:
      case Stmt::kEndProgram:
        return {};
      default:
        return {next};
    }
  }

  const Procedure& proc_;
  const Options& options_;
  Report& report_;
  std::string push_, pop_, raise_;
  std::map<std::string, int> labels_;
  std::set<State> seen_;
  std::vector<State> work_;
  std::set<std::string> waysOut_;
  std::set<int> errorJumps_;
};

// Looks into the parts of single-line Ifs as well. The name must be given in lower case.
bool calls(const std::vector<Stmt>& body, const std::string& name) {
  return std::any_of(body.begin(), body.end(), [&](const Stmt& s) {
    return (s.kind == Stmt::kRuntimeCall && s.sTarget == name) || calls(s.thenPart, name) ||
           calls(s.elsePart, name);
  });
}

}  // namespace

void checkStructure(Procedure& proc, std::vector<std::string>& problems) {
  Structure(proc, problems).run();
}

void checkPairing(const Procedure& proc, const Options& options, Report& report) {
  if (options.sPushCall.empty()) return;
  if (!calls(proc.body, lower(options.sPushCall))) {
    // Without a push there is nothing to walk, so a stray pop is reported once, at the procedure's
    // own line.
    if (calls(proc.body, lower(options.sPopCall))) {
      report.problems.push_back(at(proc, proc.nLine) + "pops without a push");
    }
    return;
  }
  ++report.nPaired;
  Paths(proc, options, report).run();
}

}  // namespace vbcheck
