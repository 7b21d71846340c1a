// libavcodec, libavutil and libswscale, opened on first use rather than linked: the program starts without
// them, and without one of them there are no compressors and the AVI writer does not start. Their functions
// are resolved into one table.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QString>

namespace platform::video {

// The functions used, by the library that holds them.
#define QUORVANEL_AVUTIL_FUNCTIONS(X)                                                                                  \
    X(av_log_set_level)                                                                                                \
    X(av_frame_alloc)                                                                                                  \
    X(av_frame_free)                                                                                                   \
    X(av_frame_get_buffer)                                                                                             \
    X(av_frame_make_writable)                                                                                          \
    X(av_opt_set)                                                                                                      \
    X(av_opt_set_double)                                                                                               \
    X(av_opt_set_int)                                                                                                  \
    X(av_strerror)
#define QUORVANEL_SWSCALE_FUNCTIONS(X)                                                                                 \
    X(sws_alloc_context)                                                                                               \
    X(sws_init_context)                                                                                                \
    X(sws_freeContext)                                                                                                 \
    X(sws_getCoefficients)                                                                                             \
    X(sws_setColorspaceDetails)                                                                                        \
    X(sws_scale)                                                                                                       \
    X(sws_scale_frame)
#define QUORVANEL_AVCODEC_FUNCTIONS(X)                                                                                 \
    X(avcodec_version)                                                                                                 \
    X(avcodec_find_encoder_by_name)                                                                                    \
    X(avcodec_find_best_pix_fmt_of_list)                                                                               \
    X(avcodec_alloc_context3)                                                                                          \
    X(avcodec_free_context)                                                                                            \
    X(avcodec_open2)                                                                                                   \
    X(avcodec_send_frame)                                                                                              \
    X(avcodec_receive_packet)                                                                                          \
    X(av_packet_alloc)                                                                                                 \
    X(av_packet_free)                                                                                                  \
    X(av_packet_unref)

struct AvFunctions
{
#define QUORVANEL_AV_MEMBER(name) decltype(&::name) name = nullptr;
    QUORVANEL_AVUTIL_FUNCTIONS(QUORVANEL_AV_MEMBER)
    QUORVANEL_SWSCALE_FUNCTIONS(QUORVANEL_AV_MEMBER)
    QUORVANEL_AVCODEC_FUNCTIONS(QUORVANEL_AV_MEMBER)
#undef QUORVANEL_AV_MEMBER
};

// The table, the libraries opened at the first call (of any thread); nullptr when one of them cannot be
// opened or lacks a function, which is logged once.
const AvFunctions* AvLibrary();

// Counts the times the libraries were let go (by SetCodecLibraryForTesting): what was built from the table is
// rebuilt when it changes.
int AvLibraryGeneration();

} // namespace platform::video
