#pragma once

// The audio library interface the audio engine is written against: a C-style
// surface with 32-bit handles (0 means failure, the reason comes from
// BASS_ErrorGetCode). Decoding runs on FFmpeg, network streams on libcurl,
// output devices on PortAudio; device 0 ("No sound") plays in real time into
// nothing.

#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint64_t QWORD;
typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

typedef DWORD HSTREAM;
typedef DWORD HCHANNEL;
typedef DWORD HSYNC;
typedef DWORD HDSP;
typedef DWORD HFX;
typedef DWORD HPLUGIN;
typedef DWORD HMUSIC;
typedef DWORD HSAMPLE;
typedef DWORD HRECORD;

#define BASS_VERSION_WORD 0x01010101 // shown as "1.1.1.1"

// Error codes (BASS_ErrorGetCode).
#define BASS_OK 0
#define BASS_ERROR_MEM 1
#define BASS_ERROR_FILEOPEN 2
#define BASS_ERROR_DRIVER 3
#define BASS_ERROR_BUFLOST 4
#define BASS_ERROR_HANDLE 5
#define BASS_ERROR_FORMAT 6
#define BASS_ERROR_POSITION 7
#define BASS_ERROR_INIT 8
#define BASS_ERROR_START 9
#define BASS_ERROR_NOCD 12
#define BASS_ERROR_ALREADY 14
#define BASS_ERROR_NOCHAN 18
#define BASS_ERROR_ILLTYPE 19
#define BASS_ERROR_ILLPARAM 20
#define BASS_ERROR_NO3D 21
#define BASS_ERROR_NOEAX 22
#define BASS_ERROR_DEVICE 23
#define BASS_ERROR_NOPLAY 24
#define BASS_ERROR_FREQ 25
#define BASS_ERROR_NOTFILE 27
#define BASS_ERROR_NOHW 29
#define BASS_ERROR_EMPTY 31
#define BASS_ERROR_NONET 32
#define BASS_ERROR_CREATE 33
#define BASS_ERROR_NOFX 34
#define BASS_ERROR_NOTAVAIL 37
#define BASS_ERROR_DECODE 38
#define BASS_ERROR_DX 39
#define BASS_ERROR_TIMEOUT 40
#define BASS_ERROR_FILEFORM 41
#define BASS_ERROR_SPEAKER 42
#define BASS_ERROR_VERSION 43
#define BASS_ERROR_CODEC 44
#define BASS_ERROR_ENDED 45 // a decoding channel has no more data
#define BASS_ERROR_WMA 1001
#define BASS_ERROR_UNKNOWN -1

// Configuration options (BASS_SetConfig, BASS_SetConfigPtr).
#define BASS_CONFIG_GVOL_STREAM 5 // 0..10000
#define BASS_CONFIG_FLOATDSP 9 // DSP callbacks get float samples
#define BASS_CONFIG_NET_TIMEOUT 11 // ms to connect and get the reply header
#define BASS_CONFIG_NET_BUFFER 12 // ms of audio in a network stream's buffer
#define BASS_CONFIG_NET_PREBUF 15 // percent of the buffer filled before creation returns
#define BASS_CONFIG_NET_AGENT 16 // pointer: User-Agent text
#define BASS_CONFIG_NET_PROXY 17 // pointer: "[user:password@]host:port", null for none
#define BASS_CONFIG_NET_PLAYLIST 21 // 0 none, 1 URL creation follows playlists, 2 file creation too
#define BASS_CONFIG_WMA_PREBUF 0x10101

// Creation and channel flags.
#define BASS_SAMPLE_8BITS 1
#define BASS_SAMPLE_FLOAT 0x100
#define BASS_STREAM_AUTOFREE 0x40000
#define BASS_STREAM_BLOCK 0x100000
#define BASS_STREAM_DECODE 0x200000
#define BASS_STREAM_STATUS 0x800000
#define BASS_UNICODE 0x80000000

// Device flags (BASS_DEVICEINFO).
#define BASS_DEVICE_ENABLED 1
#define BASS_DEVICE_DEFAULT 2
#define BASS_DEVICE_INIT 4

// Channel types (BASS_CHANNELINFO.ctype).
#define BASS_CTYPE_SAMPLE 1
#define BASS_CTYPE_RECORD 2
#define BASS_CTYPE_STREAM 0x10000
#define BASS_CTYPE_STREAM_OGG 0x10002
#define BASS_CTYPE_STREAM_MP1 0x10003
#define BASS_CTYPE_STREAM_MP2 0x10004
#define BASS_CTYPE_STREAM_MP3 0x10005
#define BASS_CTYPE_STREAM_AIFF 0x10006
#define BASS_CTYPE_STREAM_WMA 0x10300
#define BASS_CTYPE_STREAM_WMA_MP3 0x10301
#define BASS_CTYPE_STREAM_FLAC 0x10900
#define BASS_CTYPE_STREAM_FLAC_OGG 0x10901
#define BASS_CTYPE_STREAM_AAC 0x10b00
#define BASS_CTYPE_STREAM_MP4 0x10b01
#define BASS_CTYPE_STREAM_OPUS 0x11200
#define BASS_CTYPE_STREAM_WAV 0x40000 // plus the WAVE format tag for other codecs
#define BASS_CTYPE_STREAM_WAV_PCM 0x50001
#define BASS_CTYPE_STREAM_WAV_FLOAT 0x50003

// BASS_ChannelIsActive.
#define BASS_ACTIVE_STOPPED 0
#define BASS_ACTIVE_PLAYING 1
#define BASS_ACTIVE_STALLED 2
#define BASS_ACTIVE_PAUSED 3

// Attributes.
#define BASS_ATTRIB_FREQ 1 // read only: the channel's sample rate
#define BASS_ATTRIB_VOL 2 // 0.0 .. 1.0

// Position modes.
#define BASS_POS_BYTE 0

// BASS_StreamGetFilePosition modes.
#define BASS_FILEPOS_CURRENT 0 // bytes the decoder has read
#define BASS_FILEPOS_DOWNLOAD 1 // bytes downloaded (network streams)
#define BASS_FILEPOS_END 2 // file size; for a live network stream the buffer size
#define BASS_FILEPOS_CONNECTED 4 // 1 while the network connection is open
#define BASS_FILEPOS_BUFFER 5 // downloaded bytes not yet decoded

// BASS_ChannelGetData: a byte count, optionally with BASS_DATA_FLOAT, or one request.
#define BASS_DATA_AVAILABLE 0 // bytes buffered and not yet played
#define BASS_DATA_FLOAT 0x40000000
#define BASS_DATA_FFT256 0x80000000 // 128 float magnitudes
#define BASS_DATA_FFT512 0x80000001 // 256
#define BASS_DATA_FFT1024 0x80000002 // 512
#define BASS_DATA_FFT2048 0x80000003 // 1024
#define BASS_DATA_FFT4096 0x80000004 // 2048
#define BASS_DATA_FFT8192 0x80000005 // 4096

// Sync types (BASS_ChannelSetSync).
#define BASS_SYNC_END 2
// Title changed: ICY metadata or the Ogg comments of a chained stream, raised
// when the title is found, ahead of its sound; data = the title's number on
// the channel, counted from 1.
#define BASS_SYNC_META 4
#define BASS_SYNC_SLIDE 5 // an attribute slide ended; data = the attribute
#define BASS_SYNC_STALL 6 // data 0 = stalled, 1 = resumed
#define BASS_SYNC_DOWNLOAD 7 // a network download ended
#define BASS_SYNC_FREE 8 // the channel is being freed (on the freeing thread)
#define BASS_SYNC_WMA_CHANGE 0x10100
#define BASS_SYNC_WMA_META 0x10101
// With BASS_SYNC_META (the only type that takes it): called on the thread
// that takes the channel's samples (the output thread while it plays) when
// the sound of a new title is reached: every sample before it has passed the
// DSP steps, effects and encoders, none after it. data = the title's number,
// that of its earlier BASS_SYNC_META call (none for a title found while the
// stream was being created); a title whose sound never plays gets no call.
#define BASS_SYNC_MIXTIME 0x40000000

// Tag types (BASS_ChannelGetTags). Lists are zero-terminated texts ended by an empty one.
#define BASS_TAG_OGG 2 // list of "key=value" comments (Ogg, Opus, FLAC)
#define BASS_TAG_HTTP 3 // list of reply header lines, status line first
#define BASS_TAG_ICY 4 // the same for an "ICY 200 OK" reply
#define BASS_TAG_META 5 // the current ICY metadata text
#define BASS_TAG_WMA 8 // list of "name=value" ASF attributes
#define BASS_TAG_WMA_META 11

// Stream and file-user creation.
#define BASS_STREAMPROC_END 0x80000000
#define STREAMFILE_NOBUFFER 0
#define STREAMFILE_BUFFER 1

// Effects (BASS_ChannelSetFX), run in the channel's processing with its DSP
// callbacks by priority. A new effect leaves the sound as it is until its
// parameters are set.
#define BASS_FX_DX8_COMPRESSOR 1
#define BASS_FX_DX8_PARAMEQ 7

// Sound-card input line flags (BASS_RecordGetInput, BASS_RecordSetInput).
#define BASS_INPUT_OFF 0x10000 // the line is muted
#define BASS_INPUT_ON 0x20000 // BASS_RecordSetInput: unmute it

typedef void DOWNLOADPROC(const void* buffer, DWORD length, void* user);
typedef void SYNCPROC(HSYNC handle, DWORD channel, DWORD data, void* user);
typedef void DSPPROC(HDSP handle, DWORD channel, void* buffer, DWORD length, void* user);
typedef DWORD STREAMPROC(HSTREAM handle, void* buffer, DWORD length, void* user);
typedef BOOL RECORDPROC(HRECORD handle, const void* buffer, DWORD length, void* user);

typedef void FILECLOSEPROC(void* user);
typedef QWORD FILELENPROC(void* user);
typedef DWORD FILEREADPROC(void* buffer, DWORD length, void* user);
typedef BOOL FILESEEKPROC(QWORD offset, void* user);

struct BASS_FILEPROCS
{
    FILECLOSEPROC* close;
    FILELENPROC* length;
    FILEREADPROC* read;
    FILESEEKPROC* seek;
};

struct BASS_CHANNELINFO
{
    DWORD freq;
    DWORD chans;
    DWORD flags;
    DWORD ctype;
    DWORD origres; // bits of a lossless source, else 0
    HPLUGIN plugin; // the plug-in that opened the stream, else 0
};

struct BASS_DEVICEINFO
{
    const char* name;
    const char* driver;
    DWORD flags;
};

struct BASS_INFO
{
    DWORD flags;
    DWORD minbuf; // ms
    DWORD latency; // ms
    DWORD initflags;
    DWORD speakers;
    DWORD freq;
};

struct BASS_RECORDINFO
{
    DWORD flags;
    DWORD formats;
    DWORD inputs;
    BOOL singlein;
    DWORD freq;
};

struct BASS_PLUGINFORM
{
    DWORD ctype;
    const char* name;
    const char* exts;
};

struct BASS_PLUGININFO
{
    DWORD version;
    DWORD formatc;
    const BASS_PLUGINFORM* formats;
};

// Parameters of BASS_FX_DX8_COMPRESSOR: a peak compressor with look-ahead.
struct BASS_DX8_COMPRESSOR
{
    float fGain; // dB after compression, -60 .. 60
    float fAttack; // ms, 0.01 .. 500
    float fRelease; // ms, 50 .. 3000
    float fThreshold; // dB, -60 .. 0
    float fRatio; // x:1, 1 .. 100
    float fPredelay; // ms the sound is delayed behind the level detection, 0 .. 4
};

// Parameters of BASS_FX_DX8_PARAMEQ: one peaking band.
struct BASS_DX8_PARAMEQ
{
    float fCenter; // Hz, 80 .. 16000 and at most a third of the sample rate
    float fBandwidth; // semitones, 1 .. 36
    float fGain; // dB, -15 .. 15
};

struct BASS_3DVECTOR
{
    float x;
    float y;
    float z;
};

struct BASS_SAMPLE
{
    DWORD freq;
    float volume;
    float pan;
    DWORD flags;
    DWORD length;
    DWORD max;
    DWORD origres;
    DWORD chans;
    DWORD mingap;
    DWORD mode3d;
    float mindist;
    float maxdist;
    DWORD iangle;
    DWORD oangle;
    float outvol;
    DWORD vam;
    DWORD priority;
};

// Set-up and configuration.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* win, const void* clsid);
BOOL BASS_Free();
BOOL BASS_SetConfig(DWORD option, DWORD value);
DWORD BASS_GetConfig(DWORD option);
BOOL BASS_SetConfigPtr(DWORD option, const void* value);
const void* BASS_GetConfigPtr(DWORD option);
int BASS_ErrorGetCode();
DWORD BASS_GetVersion();
HPLUGIN BASS_PluginLoad(const char* file, DWORD flags);
BOOL BASS_PluginFree(HPLUGIN handle);
const BASS_PLUGININFO* BASS_PluginGetInfo(HPLUGIN handle);

// Devices and output.
BOOL BASS_SetDevice(DWORD device);
DWORD BASS_GetDevice();
BOOL BASS_GetDeviceInfo(DWORD device, BASS_DEVICEINFO* info);
BOOL BASS_GetInfo(BASS_INFO* info);
BOOL BASS_SetVolume(float volume);
float BASS_GetVolume();
BOOL BASS_Start();
BOOL BASS_Stop();
BOOL BASS_Update(DWORD length);
float BASS_GetCPU();

// 3D, EAX, MOD music and samples: the layer has none of them, so these fail
// with the library's codes for a device without the feature.
BOOL BASS_Set3DFactors(float distf, float rollf, float doppf);
BOOL BASS_Get3DFactors(float* distf, float* rollf, float* doppf);
BOOL BASS_Set3DPosition(const BASS_3DVECTOR* pos, const BASS_3DVECTOR* vel, const BASS_3DVECTOR* front, const BASS_3DVECTOR* top);
BOOL BASS_Get3DPosition(BASS_3DVECTOR* pos, BASS_3DVECTOR* vel, BASS_3DVECTOR* front, BASS_3DVECTOR* top);
void BASS_Apply3D();
BOOL BASS_SetEAXParameters(int env, float vol, float decay, float damp);
BOOL BASS_GetEAXParameters(DWORD* env, float* vol, float* decay, float* damp);
HMUSIC BASS_MusicLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD freq);
BOOL BASS_MusicFree(HMUSIC handle);
HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags);
HSAMPLE BASS_SampleCreate(DWORD length, DWORD freq, DWORD chans, DWORD max, DWORD flags);
BOOL BASS_SampleFree(HSAMPLE handle);
BOOL BASS_SampleGetInfo(HSAMPLE handle, BASS_SAMPLE* info);
BOOL BASS_SampleSetInfo(HSAMPLE handle, const BASS_SAMPLE* info);
HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew);
DWORD BASS_SampleGetChannels(HSAMPLE handle, HCHANNEL* channels);
BOOL BASS_SampleStop(HSAMPLE handle);
BOOL BASS_ChannelSet3DAttributes(DWORD handle, int mode, float min, float max, int iangle, int oangle, float outvol);
BOOL BASS_ChannelGet3DAttributes(DWORD handle, DWORD* mode, float* min, float* max, DWORD* iangle, DWORD* oangle, float* outvol);
BOOL BASS_ChannelSet3DPosition(DWORD handle, const BASS_3DVECTOR* pos, const BASS_3DVECTOR* orient, const BASS_3DVECTOR* vel);
BOOL BASS_ChannelGet3DPosition(DWORD handle, BASS_3DVECTOR* pos, BASS_3DVECTOR* orient, BASS_3DVECTOR* vel);

// Streams.
HSTREAM BASS_StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, void* user);
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
HSTREAM BASS_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user);
HSTREAM BASS_StreamCreateFileUser(DWORD system, DWORD flags, const BASS_FILEPROCS* procs, void* user);
BOOL BASS_StreamFree(HSTREAM handle);
QWORD BASS_StreamGetFilePosition(HSTREAM handle, DWORD mode);

// Channels.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
BOOL BASS_ChannelStop(DWORD handle);
DWORD BASS_ChannelIsActive(DWORD handle);
BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info);
const char* BASS_ChannelGetTags(DWORD handle, DWORD tags);
DWORD BASS_ChannelGetDevice(DWORD handle);
BOOL BASS_ChannelSetDevice(DWORD handle, DWORD device);
BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value);
BOOL BASS_ChannelGetAttribute(DWORD handle, DWORD attrib, float* value);
BOOL BASS_ChannelSlideAttribute(DWORD handle, DWORD attrib, float value, DWORD time);
BOOL BASS_ChannelIsSliding(DWORD handle, DWORD attrib);
double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos);
QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos);
QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode);
QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode);
BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode);
DWORD BASS_ChannelGetLevel(DWORD handle);
DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length);
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user);
BOOL BASS_ChannelRemoveSync(DWORD handle, HSYNC sync);
HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC* proc, void* user, int priority);
BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp);
BOOL BASS_ChannelSetLink(DWORD handle, DWORD chan);
BOOL BASS_ChannelRemoveLink(DWORD handle, DWORD chan);

// Effects.
HFX BASS_ChannelSetFX(DWORD handle, DWORD type, int priority);
BOOL BASS_ChannelRemoveFX(DWORD handle, HFX fx);
BOOL BASS_FXSetParameters(HFX handle, const void* params);
BOOL BASS_FXGetParameters(HFX handle, void* params);
BOOL BASS_FXReset(HFX handle);

// Sound-card input. Device 0 is "Default", the system's default input; the
// input devices of the system follow from 1. A device has one input line,
// named after it, whose volume scales what it records.
BOOL BASS_RecordInit(int device);
BOOL BASS_RecordFree();
BOOL BASS_RecordSetDevice(DWORD device);
DWORD BASS_RecordGetDevice();
BOOL BASS_RecordGetDeviceInfo(DWORD device, BASS_DEVICEINFO* info);
BOOL BASS_RecordGetInfo(BASS_RECORDINFO* info);
const char* BASS_RecordGetInputName(int input);
BOOL BASS_RecordSetInput(int input, DWORD flags, float volume);
DWORD BASS_RecordGetInput(int input, float* volume);
// Starts recording on the current input device. `proc` gets the samples in
// the format of the flags (float, 16 or 8-bit) on the recording thread,
// after the channel's DSP steps; returning FALSE stops and frees the channel,
// as BASS_ChannelStop does.
HRECORD BASS_RecordStart(DWORD freq, DWORD chans, DWORD flags, RECORDPROC* proc, void* user);
