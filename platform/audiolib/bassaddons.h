#pragma once

// Stream creators of the codec add-ons: Windows Media (ASF/WMA, also from
// http, mms and rtsp addresses), AAC (ADTS), MP4, FLAC (native and Ogg) and
// CD audio. Each opens only its own formats; the core creators open MP3, Ogg
// Vorbis/Opus, WAV and AIFF, plus the formats of loaded plug-ins.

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
