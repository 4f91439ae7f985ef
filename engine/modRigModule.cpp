#include "engine/modRigModule.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "log/modRigLog.h"
#include "platform/Text.h"
#include "platform/VbError.h"
#include "procedure/modRigProcedure.h"
#include "rigerr/ProcScope.h"
#include "support/LineList.h"

namespace {

constexpr const char* kModule = "modRigModule";
// Lines of a chunk whose list room is kept for the next one.
constexpr int kKeptLines = 1024;
// Bytes of the written block's buffer kept for the next block.
constexpr std::size_t kKeptBlockBytes = std::size_t{1} << 16;

struct Chunk {
  LineList rawLines;
  LineList logicalLines;
  // Set when a statement did not fit the 16-bit lists: the chunk then goes out unrigged,
  // its raw lines as read.
  bool tfSpoiled = false;
  std::vector<std::string> spoiledLines;
};

// The module's text, read one physical line at a time.
struct TextReader {
  std::string_view text;
  std::size_t nPos = 0;

  [[nodiscard]] bool atEnd() const noexcept { return nPos >= text.size(); }

  // One physical line without its line end (CR LF, a lone CR or a lone LF).
  std::string_view readPhysicalLine() noexcept {
    const std::size_t nStart = nPos;
    const std::size_t nEnd = platform::findLineBreak(text, nPos);
    nPos = nEnd;
    if (nPos < text.size()) {
      ++nPos;
      if (text[nEnd] == '\r' && nPos < text.size() && text[nPos] == '\n') ++nPos;
    }
    return text.substr(nStart, nEnd - nStart);
  }
};

bool pritfContinued(const std::string& sRawLine) {
  const std::string_view sTrimmed = platform::trimRightBlanks(sRawLine);
  return sTrimmed.size() >= 2 && sTrimmed.substr(sTrimmed.size() - 2) == " _";
}

// One statement: its physical lines joined by sLineEnd, and its logical line.
void priReadSourceLine(TextReader& in, bool& tfEof, std::string& sRawLine,
                       std::string& sLogicalLine, const std::string& sLineEnd) {
  sRawLine.clear();
  sLogicalLine.clear();
  tfEof = in.atEnd();
  if (tfEof) return;
  // Runs for every line and raises nothing: no handler of its own.
  for (;;) {
    const std::string_view sPhysical = in.readPhysicalLine();
    sRawLine += sPhysical;
    sLogicalLine += procedure_svTrimNoise(sPhysical);
    if (!pritfContinued(sRawLine) || in.atEnd()) break;
    sRawLine += sLineEnd;
    sLogicalLine.resize(sLogicalLine.size() >= 2 ? sLogicalLine.size() - 2 : 0);
    sLogicalLine.resize(platform::trimRightBlanks(sLogicalLine).size());
    sLogicalLine += ' ';
  }
  sLogicalLine.resize(procedure_nCodeLength(sLogicalLine));
}

template <class Lines>
void priWriteSourceBlock(std::ostream& out, const Lines& rawLines, const std::string& sLineEnd) {
  rigerr::guard(kModule, "priWriteSourceBlock", [&] {
    // The block is laid out in one buffer and handed over at once: a write per line and
    // per line end costs more than the line.
    static std::string sBlock;
    std::size_t nSize = 0;
    for (const std::string& sLine : rawLines) nSize += sLine.size() + sLineEnd.size();
    sBlock.resize(nSize);
    char* p = sBlock.data();
    for (const std::string& sLine : rawLines) {
      std::memcpy(p, sLine.data(), sLine.size());
      p += sLine.size();
      for (const char c : sLineEnd) *p++ = c;
    }
    const auto nBlock = static_cast<std::streamsize>(nSize);
    if (out.rdbuf()->sputn(sBlock.data(), nBlock) != nBlock) out.setstate(std::ios::badbit);
    // A rare long block does not keep its room.
    if (sBlock.capacity() > kKeptBlockBytes) std::string().swap(sBlock);
    if (!out) vb::raise(vb::kErrDeviceIO);
  });
}

// A statement longer than 32767 characters, or one more than a chunk of 32767 statements,
// spoils its chunk alone (an error event): the chunk keeps its raw lines and is left unrigged.
void priAddStatement(Chunk& chunk, const std::string& sRaw, const std::string& sLogical) {
  if (!chunk.tfSpoiled) {
    const bool tfFits = sRaw.size() <= static_cast<std::size_t>(kMaxTextLength) &&
                        sLogical.size() <= static_cast<std::size_t>(kMaxTextLength) &&
                        chunk.rawLines.ubound() < kMaxLines;
    // Every statement comes this way: the handler is set up only for the overflow it reports.
    if (tfFits) {
      chunk.rawLines.append(sRaw);
      chunk.logicalLines.append(sLogical);
      return;
    }
    (void)rigerr::guard(kModule, "priAddStatement", false, [&] {
      vb::raise(vb::kErrOverflow);
      return true;
    });
    chunk.tfSpoiled = true;
    const std::vector<std::string> rawLines = chunk.rawLines.toVector();
    // The raw lines of the statements both lists hold.
    chunk.spoiledLines.assign(rawLines.begin(), rawLines.begin() + chunk.logicalLines.ubound());
  }
  chunk.spoiledLines.push_back(sRaw);
}

// The chunk's lines come back from the rigging in place of its own, unless handing
// them over failed (then the rigging holds the previous chunk, not this one).
void priRigChunk(Chunk& chunk, std::int16_t nRigMode, bool tfDeclarations) {
  const bool tfErrorBefore = log_tfErrorRaised();
  // Handed over, not copied; only a failure to take them leaves them here.
  procedure_LoadProcedureLines(std::move(chunk.rawLines), std::move(chunk.logicalLines));
  if (!tfErrorBefore && log_tfErrorRaised()) return;
  procedure_Rig(nRigMode, tfDeclarations);
  procedure_TakeProcedureLines(chunk.rawLines);
}

struct Writer {
  std::ostream& out;
  std::int16_t nRigMode;
  const std::string& sLineEnd;
  bool tfDeclarations = true;

  void finish(Chunk& chunk, bool tfLast) {
    if (!chunk.tfSpoiled && !log_tfCancelled()) priRigChunk(chunk, nRigMode, tfDeclarations);
    if (log_tfErrorRaised()) {
      log_LogEvent_Note("      Skipping to next procedure...");
      log_ResetError();
    }
    if (chunk.tfSpoiled) {
      priWriteSourceBlock(out, chunk.spoiledLines, sLineEnd);
    } else {
      priWriteSourceBlock(out, chunk.rawLines, sLineEnd);
    }
    if (tfLast) log_LogEvent_Info("      End Module");
    tfDeclarations = false;
    priEmpty(chunk);
  }

  // The raw list keeps its room for the next chunk, unless a long chunk made it large.
  static void priEmpty(Chunk& chunk) {
    if (chunk.tfSpoiled || chunk.rawLines.ubound() > kKeptLines) {
      chunk = Chunk{};
      return;
    }
    chunk.rawLines.clear();
    chunk.logicalLines.clear();  // handed over: cleared to an empty list again
  }
};

}  // namespace

bool module_RigText(std::string_view sText, std::ostream& out, std::int16_t nRigMode,
                    const std::string& sModuleFileName, const std::string& sLineEnd) {
  return rigerr::guard(kModule, "module_RigText", false, [&] {
    procedure_BeginNewSeries(platform::sUpper(sModuleFileName));
    Writer writer{out, nRigMode, sLineEnd};
    Chunk chunk;
    TextReader in{sText};
    std::string sRaw;
    std::string sLogical;
    bool tfCarried = false;  // the statement that began a procedure opens the next chunk
    for (;;) {
      bool tfEof = false;
      if (!tfCarried) priReadSourceLine(in, tfEof, sRaw, sLogical, sLineEnd);
      if (tfEof) break;
      if (!tfCarried && procedure_tfFoundBegOfProcedure(sLogical)) {
        writer.finish(chunk, false);
        tfCarried = true;
        continue;
      }
      tfCarried = false;
      priAddStatement(chunk, sRaw, sLogical);
      if (procedure_tfFoundEndOfProcedure(sLogical)) writer.finish(chunk, false);
    }
    writer.finish(chunk, true);
    out.flush();
    return static_cast<bool>(out);
  });
}

bool module_RigStream(std::istream& in, std::ostream& out, std::int16_t nRigMode,
                      const std::string& sModuleFileName, const std::string& sLineEnd) {
  const std::string sText(std::istreambuf_iterator<char>(in), {});
  return module_RigText(sText, out, nRigMode, sModuleFileName, sLineEnd) && !in.bad();
}
