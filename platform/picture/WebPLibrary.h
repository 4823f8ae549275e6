#pragma once
// libwebp's encoder and muxer, loaded when the first WebP recording starts
// rather than with every program that can record: a program that never
// records (the monitor) maps neither. The entry points are those of the
// headers the tree was built against.
#include <webp/encode.h>
#include <webp/mux.h>

#include <string>

namespace platform {

struct WebPLibrary {
  int (*ConfigInit)(WebPConfig*, WebPPreset, float, int);
  int (*ConfigLosslessPreset)(WebPConfig*, int);
  int (*PictureInit)(WebPPicture*, int);
  int (*PictureAlloc)(WebPPicture*);
  void (*PictureFree)(WebPPicture*);
  int (*Encode)(const WebPConfig*, WebPPicture*);
  void (*MemoryWriterInit)(WebPMemoryWriter*);
  int (*MemoryWrite)(const std::uint8_t*, std::size_t, const WebPPicture*);
  void (*MemoryWriterClear)(WebPMemoryWriter*);
  void (*Free)(void*);
  WebPMux* (*MuxNew)(int);
  WebPMuxError (*MuxPushFrame)(WebPMux*, const WebPMuxFrameInfo*, int);
  WebPMuxError (*MuxSetCanvasSize)(WebPMux*, int, int);
  WebPMuxError (*MuxSetAnimationParams)(WebPMux*, const WebPMuxAnimParams*);
  WebPMuxError (*MuxAssemble)(WebPMux*, WebPData*);
  void (*MuxDelete)(WebPMux*);

  // The library, loaded on the first call; nothing, with `why` set, when
  // it cannot be (the same answer every time).
  static const WebPLibrary* Load(std::string& why);
};

}  // namespace platform
