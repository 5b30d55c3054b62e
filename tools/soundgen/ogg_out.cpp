/*
 * Encodes with libvorbis in VBR mode. The header packets go out first on their own pages; frames
 * are then de-interleaved into the encoder 4096 at a time, and each finished block is turned into
 * packets and pages. The loop ends when the end-of-stream page is written. A failed write makes
 * the result false, but encoding carries on so that all library state is still cleared.
 */
#include "tools/soundgen/ogg_out.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>

#include "tools/soundgen/dsp.h"

namespace sfx {

namespace {

// True only when both the page header and its body are written in full.
bool Put(FILE* f, const ogg_page& page) {
  return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), f) ==
             static_cast<std::size_t>(page.header_len) &&
         std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), f) ==
             static_cast<std::size_t>(page.body_len);
}

}  // namespace

bool WriteOgg(const std::string& path, const std::vector<float>& interleaved, int channels,
              float quality) {
  // The file is closed by fclose on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "Quasarok 3D soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x51A5);

  bool ok = true;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // The headers are flushed to pages before any audio is queued, so the audio starts on a fresh
  // page.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) ok = ok && Put(file.get(), page);

  // Integer division drops a trailing partial frame.
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  const std::size_t chunk = 4096;
  std::size_t done = 0;
  bool eos = false;
  while (!eos) {
    // Once all frames are queued, n is 0 and the next pass signals end of stream. The loop then
    // keeps draining until the page flagged end-of-stream is written.
    const std::size_t n = std::min(chunk, frames - done);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int ch = 0; ch < channels; ++ch)
          buf[ch][i] = interleaved[(done + i) * static_cast<std::size_t>(channels) +
                                   static_cast<std::size_t>(ch)];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);  // end of stream
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (!eos && ogg_stream_pageout(&os, &page) != 0) {
          ok = ok && Put(file.get(), page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return ok;
}

}  // namespace sfx
