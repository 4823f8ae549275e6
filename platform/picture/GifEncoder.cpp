#include "platform/picture/GifEncoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "automation/AutomationError.h"
#include "platform/picture/ChangedArea.h"

namespace platform {

namespace {

using automation::RuntimeError::Raise;

// The bits an index below `count` needs, at least the 2 GIF's code starts from.
int BitsFor(int count) {
  int bits = 2;
  while ((1 << bits) < count) ++bits;
  return bits;
}

void PutShort(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutColours(std::vector<std::uint8_t>& out, const Colour* colours, std::size_t count, int size) {
  for (int i = 0; i < size; ++i) {
    const Colour c = static_cast<std::size_t>(i) < count ? colours[i] : 0;
    out.push_back(RedOf(c));
    out.push_back(GreenOf(c));
    out.push_back(BlueOf(c));
  }
}

constexpr std::size_t kHeaderBytes = 13;  // signature, screen size, flags: the global table follows
constexpr std::size_t kSendAt = 64 * 1024;
constexpr int kLongestDelay = 65535;  // hundredths: the delay field's limit

}  // namespace

// One way of storing a frame: its colour table (the global one, or its own
// colours) and the index each colour and the transparent pixels take.
struct GifEncoder::Table {
  bool local = false;
  std::vector<std::uint8_t> indexOf;  // position in the frame's colours -> index
  int transparent = -1;                // used for unchanged pixels when >= 0
  int size = 0;                        // entries of a local table
  int codeSize = 2;
};

GifEncoder::GifEncoder(OutputFile& out, int width, int height) : out_(out), width_(width), height_(height) {}

void GifEncoder::Fail() const { Raise(automation::RuntimeError::kPathFileAccess, out_.Problem()); }

void GifEncoder::Send(const std::uint8_t* bytes, std::size_t size) {
  bytes_.insert(bytes_.end(), bytes, bytes + size);
  if (bytes_.size() >= kSendAt) Flush();
}

void GifEncoder::Flush() {
  if (out_.Write(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size())) != 0) Fail();
  bytes_.clear();
}

int GifEncoder::GlobalIndex(Colour colour) {
  if (const auto found = globalIndex_.find(colour); found != globalIndex_.end()) return found->second;
  // A slot filled after the table went out is written at the close, over
  // the table, which only a replaced file allows.
  if (static_cast<int>(global_.size()) >= globalSize_ || (started_ && out_.InPlace())) return -1;
  const int index = static_cast<int>(global_.size());
  global_.push_back(colour);
  globalIndex_.emplace(colour, index);
  return index;
}

void GifEncoder::Start(const Image& canvas) {
  std::vector<Colour> colours;
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* row = canvas.Row(y);
    for (int x = 0; x < width_; ++x) {
      if (!colours.empty() && colours.back() == row[x]) continue;
      if (std::find(colours.begin(), colours.end(), row[x]) == colours.end()) {
        if (colours.size() == 256) {
          Raise(automation::RuntimeError::kInvalidPropertyValue, out_.Status().path + ": more than 256 colours");
        }
        colours.push_back(row[x]);
      }
    }
  }
  // The transparent index comes right after the first colours, so the
  // indices of a frame stay small; colours that come later take the free
  // slots after it. A transparent pixel shows no colour, so its index may
  // lie past the table, as decoders allow: a one-colour start (a blank sign)
  // has a table of two, the second slot free for the colour that comes.
  const int n = static_cast<int>(colours.size());
  globalSize_ = n <= 1 ? 2 : 4;
  while (globalSize_ < std::min(256, n + 1)) globalSize_ *= 2;
  for (const Colour c : colours) GlobalIndex(c);
  if (n <= 1) {
    transparent_ = 2;
  } else if (n < 256) {
    transparent_ = n;
    global_.push_back(0);  // a slot whose colour is never shown
  }
  globalWritten_ = global_.size();

  std::vector<std::uint8_t> header{'G', 'I', 'F', '8', '9', 'a'};
  PutShort(header, width_);
  PutShort(header, height_);
  // A global table of 2^(k+1) entries, 8 bits a primary.
  int field = 0;
  while ((2 << field) < globalSize_) ++field;
  header.push_back(static_cast<std::uint8_t>(0xF0 | field));
  header.push_back(0);  // background index
  header.push_back(0);  // no aspect ratio
  PutColours(header, global_.data(), global_.size(), globalSize_);
  // Loops for ever.
  static const std::uint8_t kLoop[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                                       3,    1,    0,  0,   0};
  header.insert(header.end(), std::begin(kLoop), std::end(kLoop));
  Send(header.data(), header.size());
  started_ = true;
}

void GifEncoder::Write(const Image& canvas, std::int64_t, std::int64_t durationMs, bool last) {
  elapsedMs_ += durationMs;
  const std::int64_t due = (elapsedMs_ + 5) / 10;
  std::int64_t hundredths = due - writtenHundredths_;
  if (hundredths < 2 && !last) return;  // the next picture takes its time
  writtenHundredths_ = due;

  Rect rect{0, 0, width_, height_};
  if (!started_) {
    Start(canvas);
  } else {
    if (const auto changed = FindChangedArea(shown_, canvas)) {
      rect = {changed->left, changed->top, changed->right - changed->left + 1, changed->bottom - changed->top + 1};
    } else {
      rect = {0, 0, 1, 1};  // only time passes: one pixel written again
    }
  }
  PutFrame(canvas, rect, static_cast<int>(std::min<std::int64_t>(hundredths, kLongestDelay)));
  shown_ = canvas;
  for (hundredths -= kLongestDelay; hundredths > 0; hundredths -= kLongestDelay) {
    PutFrame(canvas, {0, 0, 1, 1}, static_cast<int>(std::min<std::int64_t>(hundredths, kLongestDelay)));
  }
}

void GifEncoder::PutFrame(const Image& canvas, const Rect& rect, int hundredths) {
  // The rectangle's colours, and which pixels show what is shown already
  // (shown_ is the picture on screen once the first frame is out).
  const std::size_t count = static_cast<std::size_t>(rect.width) * rect.height;
  const bool over = shown_.Width() == width_;
  frameColours_.clear();
  colourOf_.resize(count);
  unchanged_.resize(count);
  bool anyUnchanged = false;
  std::unordered_map<Colour, int> many;  // used only past the colours a scan finds quickly
  constexpr std::size_t kScanned = 16;
  Colour lastColour = 0;
  int lastIndex = -1;
  // Written through plain pointers: a byte store may alias anything, and
  // through the vectors every store would reload their members.
  std::uint8_t* colourOf = colourOf_.data();
  std::uint8_t* unchanged = unchanged_.data();
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const std::uint32_t* pixel = canvas.Row(y) + rect.x;
    const std::uint32_t* before = over ? shown_.Row(y) + rect.x : nullptr;
    for (int x = 0; x < rect.width; ++x) {
      const Colour c = pixel[x];
      if (lastIndex < 0 || c != lastColour) {
        lastColour = c;
        lastIndex = -1;
        if (frameColours_.size() <= kScanned) {
          for (std::size_t i = 0; i < frameColours_.size() && lastIndex < 0; ++i) {
            if (frameColours_[i] == c) lastIndex = static_cast<int>(i);
          }
        } else if (const auto found = many.find(c); found != many.end()) {
          lastIndex = found->second;
        }
        if (lastIndex < 0) {
          if (frameColours_.size() == 256) {
            Raise(automation::RuntimeError::kInvalidPropertyValue, out_.Status().path + ": more than 256 colours");
          }
          lastIndex = static_cast<int>(frameColours_.size());
          frameColours_.push_back(c);
          if (frameColours_.size() > kScanned) {
            for (std::size_t i = many.size(); i < frameColours_.size(); ++i) many.emplace(frameColours_[i], static_cast<int>(i));
          }
        }
      }
      *colourOf++ = static_cast<std::uint8_t>(lastIndex);
      const bool same = before && before[x] == c;
      *unchanged++ = same;
      anyUnchanged = anyUnchanged || same;
    }
  }
  const int k = static_cast<int>(frameColours_.size());

  // The candidates: the global table when it holds every colour, and a
  // table of the frame's own when its indices are narrower.
  Table tables[2];
  int candidates = 0;
  {
    Table& global = tables[candidates];
    global.indexOf.resize(static_cast<std::size_t>(k));
    int highest = 0;
    bool fits = true;
    for (int i = 0; i < k && fits; ++i) {
      const int index = GlobalIndex(frameColours_[static_cast<std::size_t>(i)]);
      fits = index >= 0;
      global.indexOf[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(index);
      highest = std::max(highest, index);
    }
    if (fits) {
      if (anyUnchanged && transparent_ >= 0) {
        global.transparent = transparent_;
        highest = std::max(highest, transparent_);
      }
      global.codeSize = BitsFor(highest + 1);
      ++candidates;
    }
  }
  {
    Table local;
    local.local = true;
    local.indexOf.resize(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) local.indexOf[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    if (anyUnchanged && k < 256) local.transparent = k;
    local.codeSize = BitsFor(k + (local.transparent >= 0 ? 1 : 0));
    local.size = 2;  // the smallest table there is; the transparent index may lie past it
    while (local.size < k) local.size *= 2;
    if (candidates == 0 || local.codeSize < tables[0].codeSize) tables[candidates++] = std::move(local);
  }

  best_.clear();
  for (int c = 0; c < 2 * candidates; ++c) {
    const Table& table = tables[c / 2];
    // An unchanged pixel prefers the transparent index, or its own colour.
    const bool preferTransparent = c % 2 == 0;
    if (!preferTransparent && table.transparent < 0) continue;
    if (preferTransparent) {
      // Each pixel's own index, and the one it may take instead.
      first_.resize(count);
      second_.resize(count);
      std::uint8_t indexOf[256];
      std::copy(table.indexOf.begin(), table.indexOf.end(), indexOf);
      const std::uint8_t* colours = colourOf_.data();
      const std::uint8_t* same = unchanged_.data();
      std::uint8_t* own = first_.data();
      std::uint8_t* instead = second_.data();
      const bool clears = table.transparent >= 0;
      const auto transparent = static_cast<std::uint8_t>(std::max(0, table.transparent));
      for (std::size_t i = 0; i < count; ++i) {
        own[i] = indexOf[colours[i]];
        instead[i] = clears && same[i] ? transparent : own[i];
      }
    }
    std::vector<std::uint8_t>& out = candidate_;
    out.clear();
    // Graphic control: left in place, the delay, the transparent index.
    const std::uint8_t flags = static_cast<std::uint8_t>((1 << 2) | (table.transparent >= 0 ? 1 : 0));
    for (const std::uint8_t byte : {std::uint8_t{0x21}, std::uint8_t{0xF9}, std::uint8_t{4}, flags}) out.push_back(byte);
    PutShort(out, hundredths);
    out.push_back(static_cast<std::uint8_t>(std::max(0, table.transparent)));
    out.push_back(0);
    // The image's place, and its own table if it has one.
    out.push_back(0x2C);
    PutShort(out, rect.x);
    PutShort(out, rect.y);
    PutShort(out, rect.width);
    PutShort(out, rect.height);
    if (table.local) {
      int field = 0;  // 2^(field + 1) entries
      while ((2 << field) < table.size) ++field;
      out.push_back(static_cast<std::uint8_t>(0x80 | field));
      PutColours(out, frameColours_.data(), frameColours_.size(), table.size);
    } else {
      out.push_back(0);
    }
    const std::uint8_t* preferred = preferTransparent ? second_.data() : first_.data();
    const std::uint8_t* other = preferTransparent ? first_.data() : second_.data();
    // A coding whose codes alone outgrow the best frame so far is given up.
    const std::size_t limit = best_.empty() ? SIZE_MAX : best_.size();
    if (lzw_.Encode(table.codeSize, preferred, other, count, out, limit) &&
        (best_.empty() || out.size() < best_.size())) {
      std::swap(best_, candidate_);
    }
  }
  Send(best_.data(), best_.size());
}

void GifEncoder::Close(std::int64_t) {
  static const std::uint8_t kTrailer = 0x3B;
  Send(&kTrailer, 1);
  Flush();
  // Colours that took free slots of the global table after it went out.
  if (global_.size() > globalWritten_) {
    std::vector<std::uint8_t> table;
    PutColours(table, global_.data(), global_.size(), globalSize_);
    if (out_.Overwrite(kHeaderBytes, std::string_view(reinterpret_cast<const char*>(table.data()), table.size())) !=
        0) {
      Fail();
    }
  }
}

}  // namespace platform
