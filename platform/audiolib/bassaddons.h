#pragma once

// The add-ons: stream creators of the codec add-ons, Windows Media (ASF/WMA,
// also from http, mms and rtsp addresses), AAC (ADTS), MP4, FLAC (native and
// Ogg) and CD audio, each opening only its own formats (the core creators
// open MP3, Ogg Vorbis/Opus, WAV and AIFF, plus the formats of loaded
// plug-ins); the dynamic amplifier of the effects add-on; the encoder add-on,
// which runs encoder programs; the Windows Media encoder.

#include "platform/audiolib/bass.h"

HSTREAM BASS_WMA_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
HSTREAM BASS_WMA_StreamCreateFileAuth(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags,
                                      const char* user, const char* pass);
HSTREAM BASS_AAC_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
HSTREAM BASS_AAC_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user);
// Also takes an http or https address in place of a file name.
HSTREAM BASS_MP4_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
HSTREAM BASS_FLAC_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
HSTREAM BASS_FLAC_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user);

// CD audio: this layer reads no CD drives, so these fail with BASS_ERROR_NOCD.
HSTREAM BASS_CD_StreamCreate(DWORD drive, DWORD track, DWORD flags);
HSTREAM BASS_CD_StreamCreateFile(const void* file, DWORD flags);
DWORD BASS_CD_StreamGetTrack(HSTREAM handle);
BOOL BASS_CD_StreamSetTrack(HSTREAM handle, DWORD track);

// Dynamic amplification (BASS_ChannelSetFX): raises quiet passages toward a
// target level, never lowers the sound below its own level. Every 10 ms the
// gain moves toward target / level by `fRate` of the distance, within
// 0 .. `fGain` dB; it falls at once when the sound gets louder, and rises
// again only `fDelay` seconds after its last fall. While the level times the
// highest gain stays under `fQuiet`, the sound counts as silence and the gain
// holds, so pauses and noise are not pumped up.
#define BASS_FX_BFX_DAMP 0x10008
#define BASS_BFX_CHANALL -1

struct BASS_BFX_DAMP
{
    float fTarget; // peak level aimed at, 0 < target <= 1
    float fQuiet; // 0 .. 1
    float fRate; // 0 < rate <= 1
    float fGain; // dB, 0 .. 60
    float fDelay; // seconds, >= 0
    int lChannel; // BASS_BFX_CHANALL, or the one channel (0 first) it works on
};

// Encoders: a program started from a command line (split into arguments as a
// command line is, quotes grouping, no shell), fed the channel's samples on
// its standard input as they pass through the channel's processing, after
// the DSP steps and effects. Its standard output goes to the ENCODEPROC in
// order, on the encoder's own thread; without an ENCODEPROC it is dropped.
typedef DWORD HENCODE;
typedef void ENCODEPROC(HENCODE handle, DWORD channel, const void* buffer, DWORD length, void* user);

#define BASS_ENCODE_NOHEAD 1 // no 44-byte WAV header before the samples
#define BASS_ENCODE_FP_16BIT 4 // 16-bit samples (default: the channel's own format)
#define BASS_ENCODE_FP_32BIT 8 // 32-bit float samples
// Stops and frees the encoder with its channel; otherwise freeing the
// channel only ends the program's input, and the handle stays until stopped.
#define BASS_ENCODE_AUTOFREE 0x40000

// Fails with BASS_ERROR_FILEOPEN when the program does not start.
HENCODE BASS_Encode_Start(DWORD handle, const void* cmdline, DWORD flags, ENCODEPROC* proc, void* user);
// Ends the program's input, waits until it has finished and all its output
// has reached the ENCODEPROC (a program that hangs is killed after 10 s),
// then frees the encoder. Called from the encoder's own ENCODEPROC it does
// not wait, and no further output is delivered.
BOOL BASS_Encode_Stop(HENCODE handle);
// BASS_ACTIVE_PLAYING while the program runs, BASS_ACTIVE_STOPPED once it ended.
DWORD BASS_Encode_IsActive(HENCODE handle);
// Called on the channel's thread (in a mix-time sync): from here the
// encoder gets none of the channel's samples (called elsewhere, a block
// under way may still reach it); the channel holds them, and
// the next encoder started on it takes them before any later ones. The
// encoder is then stopped as usual, off that thread. Fails with
// BASS_ERROR_ALREADY while the channel holds samples of an earlier split.
BOOL BASS_Encode_Split(HENCODE handle);
// The split encoder goes on: it takes the held samples, then the channel's.
BOOL BASS_Encode_Rejoin(HENCODE handle);
// Drops the samples a split left for an encoder that will not come.
BOOL BASS_Encode_DropHeld(DWORD channel);

// Windows Media encoding into an ASF file, with constant bit rates.
typedef DWORD HWMENCODE;

#define BASS_WMA_ENCODE_STANDARD 0x2000 // the standard WMA codec
#define BASS_WMA_ENCODE_RATES_VBR 0x10000 // BASS_WMA_EncodeGetRates: quality levels

// The bit rates offered for a sample rate and channel count, highest first,
// ended by 0; stays valid for the life of the process. Null with
// BASS_ERROR_NOTAVAIL when none is, as for quality levels (no VBR here).
const DWORD* BASS_WMA_EncodeGetRates(DWORD freq, DWORD chans, DWORD flags);
// `flags`: BASS_WMA_ENCODE_STANDARD, the sample format of the writes
// (BASS_SAMPLE_FLOAT, BASS_SAMPLE_8BITS, else 16-bit) and BASS_UNICODE.
HWMENCODE BASS_WMA_EncodeOpenFile(DWORD freq, DWORD chans, DWORD flags, DWORD bitrate, const void* file);
BOOL BASS_WMA_EncodeWrite(HWMENCODE handle, const void* buffer, DWORD length);
// Encodes what is left, completes the file and frees the encoder.
BOOL BASS_WMA_EncodeClose(HWMENCODE handle);
