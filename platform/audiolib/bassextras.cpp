// 3D sound, EAX, MOD music and samples: the layer plays streams only, so these
// report the library's codes for a device or build without the feature.

#include "platform/audiolib/apicall.h"
#include "platform/audiolib/bass.h"

using AudioLib::ApiCall;
using AudioLib::Channel;
using AudioLib::LibraryError;

namespace {

// The callback runs only with a channel at hand, so BASS_ERROR_NO3D is the answer for handles that
// have one; a handle without a channel is left to onChannelDo().
BOOL no3d(DWORD handle)
{
    return ApiCall::onChannelDo(handle, [](Channel&) { return BASS_ERROR_NO3D; });
}

} // namespace

BOOL BASS_Set3DFactors(float, float, float) { return LibraryError::fail(BASS_ERROR_NO3D, BOOL(FALSE)); }
// The output pointers are not written, here or in the other getters of this group, so callers must
// look at the result before they read their variables.
BOOL BASS_Get3DFactors(float*, float*, float*) { return LibraryError::fail(BASS_ERROR_NO3D, BOOL(FALSE)); }
BOOL BASS_Set3DPosition(const BASS_3DVECTOR*, const BASS_3DVECTOR*, const BASS_3DVECTOR*, const BASS_3DVECTOR*)
{
    return LibraryError::fail(BASS_ERROR_NO3D, BOOL(FALSE));
}
BOOL BASS_Get3DPosition(BASS_3DVECTOR*, BASS_3DVECTOR*, BASS_3DVECTOR*, BASS_3DVECTOR*)
{
    return LibraryError::fail(BASS_ERROR_NO3D, BOOL(FALSE));
}
// With no return value, the error code is the one sign that nothing was applied.
void BASS_Apply3D() { LibraryError::set(BASS_ERROR_NO3D); }
BOOL BASS_SetEAXParameters(int, float, float, float) { return LibraryError::fail(BASS_ERROR_NOEAX, BOOL(FALSE)); }
BOOL BASS_GetEAXParameters(DWORD*, float*, float*, float*) { return LibraryError::fail(BASS_ERROR_NOEAX, BOOL(FALSE)); }

// Fails without looking at the data, as for a file whose format is not recognised.
HMUSIC BASS_MusicLoad(BOOL, const void*, QWORD, DWORD, DWORD, DWORD)
{
    return LibraryError::fail(BASS_ERROR_FILEFORM, HMUSIC(0));
}
// BASS_MusicLoad gives out no handle but 0, so there is no music to free and the handle is
// reported as wrong.
BOOL BASS_MusicFree(HMUSIC) { return LibraryError::fail(BASS_ERROR_HANDLE, BOOL(FALSE)); }

// Loading and creating samples fail as not available, while the calls below that take a sample
// handle report the handle itself, since neither of these two ever gives one out.
HSAMPLE BASS_SampleLoad(BOOL, const void*, QWORD, DWORD, DWORD, DWORD)
{
    return LibraryError::fail(BASS_ERROR_NOTAVAIL, HSAMPLE(0));
}
HSAMPLE BASS_SampleCreate(DWORD, DWORD, DWORD, DWORD, DWORD)
{
    return LibraryError::fail(BASS_ERROR_NOTAVAIL, HSAMPLE(0));
}
BOOL BASS_SampleFree(HSAMPLE) { return LibraryError::fail(BASS_ERROR_HANDLE, BOOL(FALSE)); }
BOOL BASS_SampleGetInfo(HSAMPLE, BASS_SAMPLE*) { return LibraryError::fail(BASS_ERROR_HANDLE, BOOL(FALSE)); }
BOOL BASS_SampleSetInfo(HSAMPLE, const BASS_SAMPLE*) { return LibraryError::fail(BASS_ERROR_HANDLE, BOOL(FALSE)); }
HCHANNEL BASS_SampleGetChannel(HSAMPLE, BOOL) { return LibraryError::fail(BASS_ERROR_HANDLE, HCHANNEL(0)); }
// Failure is DWORD(-1), that is 0xFFFFFFFF, because 0 could be read as a count of no channels.
DWORD BASS_SampleGetChannels(HSAMPLE, HCHANNEL*) { return LibraryError::fail(BASS_ERROR_HANDLE, DWORD(-1)); }
BOOL BASS_SampleStop(HSAMPLE) { return LibraryError::fail(BASS_ERROR_HANDLE, BOOL(FALSE)); }

// This call and the three after it take a channel handle, so they go through no3d() instead of
// failing directly.
BOOL BASS_ChannelSet3DAttributes(DWORD handle, int, float, float, int, int, float) { return no3d(handle); }
BOOL BASS_ChannelGet3DAttributes(DWORD handle, DWORD*, float*, float*, DWORD*, DWORD*, float*) { return no3d(handle); }
BOOL BASS_ChannelSet3DPosition(DWORD handle, const BASS_3DVECTOR*, const BASS_3DVECTOR*, const BASS_3DVECTOR*)
{
    return no3d(handle);
}
BOOL BASS_ChannelGet3DPosition(DWORD handle, BASS_3DVECTOR*, BASS_3DVECTOR*, BASS_3DVECTOR*) { return no3d(handle); }
