// The examples of the help file are what the program reads and writes. In ZINTH.HLP an
// example (lines indented by four blanks) directly after a comment line is checked:
//   ; check template        loads as a rig template without an error
//   ; check apply PATH      a run of the lines that an Apply of the shipped template PATH
//                           writes into the procedure declared on the example's first
//                           line ("..." stands for any number of lines)
//   ; check job             loads as a job file: one step, its rig steps
//   ; check gallery         the job gallery of a settings file: its jobs and default
//   ; check command         each line is a command line that runs something
// Besides, every skip tag the help writes in its text keeps a procedure out of the rigging.

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <fstream>
#include <iterator>
#include <sstream>

#include "WizardTests.h"
#include "common/LineRun.h"
#include "common/TempDir.h"
#include "definitions/modJobDefinition.h"
#include "definitions/modSettings.h"
#include "definitions/modTemplateDefinition.h"
#include "engine/modRigModule.h"
#include "log/modRigLog.h"
#include "platform/Process.h"
#include "rigerr/modRigErr.h"
#include "shell/modMain.h"
#include "support/SharedTypes.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kSource = ZINTH_SOURCE_DIR;

std::string priRead(const std::string& sSpec) {
  std::ifstream in(sSpec, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Lines priLines(const std::string& sText) {
  Lines lines;
  std::istringstream in(sText);
  for (std::string sLine; std::getline(in, sLine);) {
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    lines.push_back(sLine);
  }
  return lines;
}

std::string priCrLf(const Lines& lines) {
  std::string sText;
  for (const std::string& sLine : lines) sText += sLine + "\r\n";
  return sText;
}

struct Example {
  int nLine = 0;
  std::string sKind;
  std::string sArgument;
  Lines lines;
};

std::vector<Example> priExamples(const Lines& help) {
  std::vector<Example> examples;
  for (std::size_t i = 0; i < help.size(); ++i) {
    std::istringstream marker(help[i]);
    std::string sSemicolon, sCheck;
    Example example;
    marker >> sSemicolon >> sCheck >> example.sKind >> example.sArgument;
    if (sSemicolon != ";" || sCheck != "check") continue;
    example.nLine = static_cast<int>(i + 1);
    // An empty line with more of the example after it belongs to the example.
    auto tfExampleLine = [&help](std::size_t j) { return help[j].rfind("    ", 0) == 0; };
    for (std::size_t j = i + 1; j < help.size(); ++j) {
      if (tfExampleLine(j)) {
        example.lines.push_back(help[j].substr(4));
      } else if (help[j].empty() && j + 1 < help.size() && tfExampleLine(j + 1)) {
        example.lines.emplace_back();
      } else {
        break;
      }
    }
    examples.push_back(example);
  }
  return examples;
}

}  // namespace

class HelpExamplesTest : public QObject {
  Q_OBJECT

 private:
  testutil::TempDir m_dir;
  std::string m_savedErrorLog;
  Lines m_help;

  // The module rigged by an Apply of the template; false when loading or rigging failed.
  bool pritfApply(const std::string& sTemplate, const std::string& sModule, std::string& sOut) {
    log_InitJob(m_dir.file("rig.log"));
    templatedef_LoadRigTemplate(sTemplate);
    if (log_tfErrorRaised()) return false;
    std::istringstream in(sModule);
    std::ostringstream out;
    const bool tfRigged = module_RigStream(in, out, kRigModeApply, "Form1.frm", "\r\n");
    sOut = out.str();
    return tfRigged && !log_tfErrorRaised();
  }

  void priCheck(const Example& e) {
    if (e.sKind == "template") {
      log_InitJob(m_dir.file("load.log"));
      templatedef_LoadRigTemplate(m_dir.write("example.rig", priCrLf(e.lines)));
      QVERIFY2(!log_tfErrorRaised(), m_dir.read("load.log").c_str());
    } else if (e.sKind == "apply") {
      // The procedure declared on the example's first line, with one line of code that
      // the blocks take their indentation from.
      const QRegularExpressionMatch kind = QRegularExpression("\\b(Sub|Function|Property)\\b")
                                               .match(QString::fromStdString(e.lines.front()));
      QVERIFY(kind.hasMatch());
      std::string sOut;
      QVERIFY(pritfApply(
          kSource + "/" + e.sArgument,
          priCrLf({e.lines.front(), "    Beep", "End " + kind.captured(1).toStdString()}), sOut));
      QVERIFY2(testutil::tfRunOf(e.lines, priLines(sOut)), sOut.c_str());
    } else if (e.sKind == "job") {
      (void)m_dir.write("templates/errtrap.rig", priRead(kSource + "/templates/errtrap.rig"));
      const std::string sJob = m_dir.write("jobs/example.rij", priCrLf(e.lines));
      log_InitJob(m_dir.file("job.log"));
      // The project the wizard has chosen stands in for /PROMPT.
      jobdef_LoadJobDefinition(sJob, m_dir.file("Payroll.vbp"));
      QVERIFY2(!log_tfErrorRaised(), m_dir.read("job.log").c_str());
      std::vector<JobStep> steps;
      jobdef_GetJobSteps(steps);
      QCOMPARE(steps.size(), std::size_t(1));
      QCOMPARE(steps.front().RigSteps.size(), std::size_t(1));
      QCOMPARE(steps.front().RigSteps.front().nRigMode, std::int16_t(kRigModeApply));
    } else if (e.sKind == "gallery") {
      const JobGallery gallery =
          settings_LoadJobGallery(m_dir.write("ZINTH.INI", priCrLf(e.lines)));
      QCOMPARE(gallery.entries.size(), std::size_t(2));
      QCOMPARE(gallery.nDefault, 0);
    } else if (e.sKind == "command") {
      const std::vector<std::string> previous = platform::commandLineArgs();
      const auto restore = qScopeGuard([&] { platform::setCommandLine(previous); });
      for (const std::string& sLine : e.lines) {
        QStringList words = QString::fromStdString(sLine).split(' ', Qt::SkipEmptyParts);
        std::vector<std::string> args;
        for (const QString& word : words) args.push_back(word.toStdString());
        std::vector<const char*> argv;
        for (const std::string& sArg : args) argv.push_back(sArg.c_str());
        platform::setCommandLine(static_cast<int>(argv.size()), argv.data());
        CommandLineParms p;
        priGetCommandLineParms(p.tfShowHelp, p.sJobFileSpec, p.sProjectFileSpec,
                               p.sTemplateFileSpec, p.nRigMode, p.sIniFileSpec);
        QVERIFY2(!p.tfShowHelp, sLine.c_str());
        QVERIFY2(!p.sJobFileSpec.empty() || p.nRigMode != 0, sLine.c_str());
      }
    } else {
      QFAIL(("unknown check " + e.sKind).c_str());
    }
  }

 private slots:
  void initTestCase() {
    m_help = priLines(priRead(kSource + "/help/ZINTH.HLP"));
    QVERIFY(!m_help.empty());
  }

  void init() {
    m_savedErrorLog = rigerr_State.sLogFileSpec;
    rigerr_State.sLogFileSpec = m_dir.file("zinth.err");
    log_InstallErrorEventSink();
  }

  void cleanup() { rigerr_State.sLogFileSpec = m_savedErrorLog; }

  void everyExampleIsWhatTheProgramReadsAndWrites() {
    const std::vector<Example> examples = priExamples(m_help);
    QVERIFY(examples.size() >= 5);
    for (const Example& e : examples) {
      const std::string sWhere = "ZINTH.HLP:" + std::to_string(e.nLine) + " " + e.sKind;
      QVERIFY2(!e.lines.empty(), sWhere.c_str());
      priCheck(e);
      if (QTest::currentTestFailed()) QFAIL(sWhere.c_str());
    }
  }

  // Written as the help writes it, the skip tag keeps the procedure as it is.
  void skipTagsInTheTextWork() {
    const QRegularExpression tag("'\\s*\\+\\+\\+ Zinth Skip \\+\\+\\+");
    int nFound = 0;
    for (const std::string& sLine : m_help) {
      auto matches = tag.globalMatch(QString::fromStdString(sLine));
      while (matches.hasNext()) {
        const std::string sTag = matches.next().captured().toStdString();
        const Lines procedure = {"Public Sub Total()", "    " + sTag, "    n = 1", "End Sub"};
        std::string sOut;
        QVERIFY(pritfApply(kSource + "/templates/errtrap.rig", priCrLf(procedure), sOut));
        QVERIFY2(testutil::tfRunOf(procedure, priLines(sOut)), ("rigged despite " + sTag).c_str());
        ++nFound;
      }
    }
    QVERIFY(nFound >= 1);
  }
};

ZINTH_WIZARD_TEST(HelpExamplesTest);

#include "help_Examples.moc"
