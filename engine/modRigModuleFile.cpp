// The file side of module rewriting: the kept backup copy and the atomic rewrite of the module file
// around the rigging of its text.

#include <cstring>
#include <exception>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "engine/modRigBackup.h"
#include "engine/modRigModule.h"
#include "log/RunSummary.h"
#include "log/modRigLog.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "rigerr/ProcScope.h"
#include "support/modFileUtil.h"

namespace {

constexpr const char* kModule = "modRigModule";

// Hands every piece the rigging writes to the atomic writer. The first failure is kept and later
// pieces are dropped, so the rigging runs to its end and the caller reports the failure once, with
// its own cause, and abandons the new text.
class AtomicFileBuf : public std::streambuf {
 public:
  explicit AtomicFileBuf(platform::AtomicFile& file) : file_(file) { setp(area_, area_ + kArea); }

  void rethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 protected:
  // Lines gather in the put area and reach the file in pieces of kArea bytes.
  int_type overflow(int_type c) override {
    priFlushArea();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override {
    priFlushArea();
    return failure_ ? -1 : 0;
  }
  // Every line and line end comes this way: one copy when it fits, as it nearly always does.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n <= epptr() - pptr()) {
      std::memcpy(pptr(), s, static_cast<std::size_t>(n));
      pbump(static_cast<int>(n));
      return n;
    }
    return std::streambuf::xsputn(s, n);
  }

 private:
  static constexpr std::size_t kArea = 1 << 16;

  void priFlushArea() {
    const auto n = static_cast<std::size_t>(pptr() - pbase());
    setp(area_, area_ + kArea);
    if (failure_ || n == 0) return;
    try {
      file_.write(std::string_view(area_, n));
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  char area_[kArea];
  platform::AtomicFile& file_;
  std::exception_ptr failure_;
};

// Rigs the module text into the new file; false when the rigging could not write the whole module
// (it has logged why).
bool pritfRigInto(platform::AtomicFile& file, const std::string& sOldText, std::int16_t nRigMode,
                  const std::string& sModuleFileSpec) {
  AtomicFileBuf buffer(file);
  std::ostream out(&buffer);
  const bool tfComplete = module_RigText(sOldText, out, nRigMode, file_sFileName(sModuleFileSpec),
                                         std::string(platform::firstLineEnd(sOldText)));
  buffer.pubsync();
  buffer.rethrowFailure();
  return tfComplete;
}

}  // namespace

bool module_Rig(std::int16_t nRigMode, const std::string& sModuleFileSpec,
                const std::string& sBackupDirName, std::int64_t* pnSize) {
  return rigerr::guard(kModule, "module_Rig", false, [&] {
    log_ReportCurrModule(sModuleFileSpec);
    const std::string sOldText = platform::readFile(sModuleFileSpec, kMaxModuleBytes);
    if (pnSize != nullptr) *pnSize = static_cast<std::int64_t>(sOldText.size());
    platform::AtomicFile file(sModuleFileSpec, sOldText);
    if (!pritfRigInto(file, sOldText, nRigMode, sModuleFileSpec)) {
      // The module keeps its old text; the error flag must reach the job step.
      if (!log_tfErrorRaised()) vb::raise(vb::kErrDeviceIO);
      return false;
    }
    // An unchanged module keeps its file and its time, and needs no backup.
    if (file.unchanged()) return false;
    // The copy is made just before the file is replaced, when only the rename is left;
    // without it the file stays as it is.
    file.finish();
    std::string sCopy;
    if (!sBackupDirName.empty()) {
      sCopy = backup_sBackUp(sModuleFileSpec, sBackupDirName, sOldText, file.presentMode(),
                             file.tfSoleName());
    }
    try {
      file.commit();
    } catch (...) {
      if (!sCopy.empty()) backup_Detach(sCopy, sOldText, file.presentMode());
      throw;
    }
    if (pnSize != nullptr) *pnSize = static_cast<std::int64_t>(file.size());
    ++summary_Counts().nModulesRigged;
    ++summary_Counts().nFilesChanged;
    return true;
  });
}
