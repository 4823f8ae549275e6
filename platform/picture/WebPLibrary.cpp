/*
 * Opens the WebP muxer library at run time and fills a table of function pointers from its one
 * handle. Load runs Open through a function-local static, so the attempt is made once and later
 * calls get the stored table or the stored reason. The table is all or nothing: one absent symbol
 * leaves no library at all.
 */
#include "platform/picture/WebPLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace platform {

namespace {

struct Loaded {
  std::optional<WebPLibrary> library;
  std::string why;
};

// F is deduced from the table's field, so the address takes that field's pointer type; the field's
// declaration must match the library's function.
template <typename F>
bool Find(void* handle, const char* name, F& into, std::string& why) {
  into = reinterpret_cast<F>(::dlsym(handle, name));
  if (!into) why = std::string("no ") + name + " in " + TARNWICK_WEBPMUX_SONAME;
  return into != nullptr;
}

Loaded Open() {
  Loaded loaded;
  // The muxer needs the encoder library, which comes with it; the handle
  // finds the symbols of both.
  void* handle = ::dlopen(TARNWICK_WEBPMUX_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = ::dlerror();
    loaded.why = error ? error : TARNWICK_WEBPMUX_SONAME;
    return loaded;
  }
  WebPLibrary l{};
  std::string& why = loaded.why;
  // The chain stops at the first symbol not found, so `why` names that one and stays empty when
  // all are there.
  const bool all = Find(handle, "WebPConfigInitInternal", l.ConfigInit, why) &&
                   Find(handle, "WebPConfigLosslessPreset", l.ConfigLosslessPreset, why) &&
                   Find(handle, "WebPPictureInitInternal", l.PictureInit, why) &&
                   Find(handle, "WebPPictureAlloc", l.PictureAlloc, why) &&
                   Find(handle, "WebPPictureFree", l.PictureFree, why) && Find(handle, "WebPEncode", l.Encode, why) &&
                   Find(handle, "WebPMemoryWriterInit", l.MemoryWriterInit, why) &&
                   Find(handle, "WebPMemoryWrite", l.MemoryWrite, why) &&
                   Find(handle, "WebPMemoryWriterClear", l.MemoryWriterClear, why) &&
                   Find(handle, "WebPFree", l.Free, why) && Find(handle, "WebPNewInternal", l.MuxNew, why) &&
                   Find(handle, "WebPMuxPushFrame", l.MuxPushFrame, why) &&
                   Find(handle, "WebPMuxSetCanvasSize", l.MuxSetCanvasSize, why) &&
                   Find(handle, "WebPMuxSetAnimationParams", l.MuxSetAnimationParams, why) &&
                   Find(handle, "WebPMuxAssemble", l.MuxAssemble, why) && Find(handle, "WebPMuxDelete", l.MuxDelete, why);
  // The library stays for the rest of the program: its functions are held.
  if (all) loaded.library = l;
  return loaded;
}

}  // namespace

const WebPLibrary* WebPLibrary::Load(std::string& why) {
  // Threads that arrive together wait for one Open. The pointer returned points into this static,
  // so callers must not free it.
  static const Loaded loaded = Open();
  why = loaded.why;
  return loaded.library ? &*loaded.library : nullptr;
}

}  // namespace platform
