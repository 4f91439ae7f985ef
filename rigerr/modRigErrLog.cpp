/*
 * Appends the error held in rigerr_State to the log file as one comma-separated line. LogError
 * runs four steps in order, cleaning the text, finding the file, formatting the time and writing
 * the line, and the last step uses what the earlier ones left in the locals. The record must be
 * filled before LogError is called, because its parameters serve only to name the procedure in
 * failure reports.
 */
#include <ctime>
#include <string>

#include "platform/Process.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "rigerr/modRigErr.h"

namespace {

// The report for a failing step names the error being logged as the application error.
void priReportFailure(const std::string& sModule, const std::string& sProc) {
  vb::VbError err = vb::fromCurrentException();
  ShowInternalError(err.number(), err.description(), "LogError", rigerr_State.nErrNumber,
                    rigerr_State.sErrText, sModule, sProc);
}

// Control characters would break the line apart and quotes would end the field.
[[nodiscard]] std::string prisCleanText(std::string text) {
  for (char& c : text) {
    // The cast matters where char is signed: bytes from 128 up would be negative and would be
    // blanked as control characters.
    if (static_cast<unsigned char>(c) < 32) {
      c = ' ';
    } else if (c == '"') {
      c = '~';
    }
  }
  return text;
}

// Makes a name of at most eight characters: "My Rig 2.0" becomes "MY_RIG_2", and an empty title
// gives ERRORLOG.
[[nodiscard]] std::string prisBaseName(const std::string& sTitle) {
  std::string sBase;
  for (char c : sTitle) {
    if (sBase.size() == 8) break;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool tfKept = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    sBase += tfKept ? c : '_';
  }
  return sBase.empty() ? "ERRORLOG" : sBase;
}

[[nodiscard]] std::string prisQuoted(const std::string& text) {
  return "\"" + text + "\"";
}

[[nodiscard]] std::string prisPadded(int value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// Local date "yyyymmdd" and time "hhnnss" of the report.
void priFormatTime(std::time_t when, std::string& sDate, std::string& sTime) {
  const std::tm* local = std::localtime(&when);
  // A time that cannot be converted becomes an error and leaves both strings empty; LogError then
  // still goes on to the line, with empty date and time fields.
  if (local == nullptr) vb::raise(vb::kErrOverflow);
  sDate = prisPadded(local->tm_year + 1900, 4) + prisPadded(local->tm_mon + 1, 2) +
          prisPadded(local->tm_mday, 2);
  sTime =
      prisPadded(local->tm_hour, 2) + prisPadded(local->tm_min, 2) + prisPadded(local->tm_sec, 2);
}

[[nodiscard]] std::string prisRecordLine(const std::string& sCleanText, const std::string& sDate,
                                         const std::string& sTime) {
  const auto& st = rigerr_State;
  return prisQuoted(st.sAppTitle) + "," + std::to_string(st.nErrNumber) + "," +
         prisQuoted(sCleanText) + "," + prisQuoted(st.sOrigin) + "," + prisQuoted(st.sTrap) + "," +
         prisQuoted(st.sStack) + "," + prisQuoted(sDate) + "," + prisQuoted(sTime);
}

}  // namespace

std::string rigerr_sLogFileSpec() {
  // A spec set in the state record is used as it stands, without the directory or the .ERR ending.
  if (!rigerr_State.sLogFileSpec.empty()) return rigerr_State.sLogFileSpec;
  std::string sDir = platform::applicationDirectory();
  if (!sDir.empty() && sDir.back() != '/') sDir += '/';
  return sDir + prisBaseName(platform::appTitle()) + ".ERR";
}

void LogError(const std::string& sModule, const std::string& sProc) {
  // Each step that fails is reported and the next one still runs.
  std::string sCleanText;
  std::string sSpec;
  std::string sDate;
  std::string sTime;
  std::string sLine;
  try {
    sCleanText = prisCleanText(rigerr_State.sErrText);
  } catch (...) {
    priReportFailure(sModule, sProc);
  }
  try {
    sSpec = rigerr_sLogFileSpec();
  } catch (...) {
    priReportFailure(sModule, sProc);
  }
  try {
    priFormatTime(rigerr_State.dtErrTime, sDate, sTime);
  } catch (...) {
    priReportFailure(sModule, sProc);
  }
  try {
    sLine = prisRecordLine(sCleanText, sDate, sTime);
    // Set before the write, so it names the file tried last even when appending fails.
    rigerr_State.sLastLogFile = sSpec;
    platform::appendLine(sSpec, sLine);
  } catch (...) {
    priReportFailure(sModule, sProc);
  }
}
