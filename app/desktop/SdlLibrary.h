/*
 * Keeps one list of SDL function names and builds from it a struct of function pointers, each with
 * the name and type of the function it stands for. SdlLibrary.cpp walks the same list to fill the
 * pointers, and the macros at the end turn a plain SDL call in an including file into a call
 * through that one shared table. Open() tells whether the table is complete; Get() returns it
 * without any such check.
 */
#pragma once
// SDL, opened when the window is about to open instead of linked: a headless run never loads it
// and the display, audio and input stacks it brings (most of what the dynamic loader did at the
// start of a headless run).
//
// Include this last in a file of the desktop host, after every other header: from here on the
// SDL calls of the file (SDL_Init(...), SDL_PollEvent(...)) go through the table below, filled
// from the library when it is opened, so the call sites read as plain SDL. Before any call,
// SdlLibrary::Open() must have said yes.
#include <SDL.h>

#include <string>

// The pointers start null and are filled in a single pass over the list. The table is all or
// nothing for its users: if one name is not found, Open() says no, even though the pointers found
// before it are set.
struct SdlLibrary {
// Each entry is X(name), and the user of the list passes the macro to apply: SHOOTER_DECLARE makes
// a member, SHOOTER_FIND in SdlLibrary.cpp looks the symbol up. A new SDL call needs its name here
// and a matching define at the end of the header. With the define alone the call does not compile,
// since the struct has no such member; with the name alone the call bypasses the table and needs
// SDL at link time. A name that the installed library does not export makes Open() fail.
#define SHOOTER_SDL_FUNCTIONS(X)                                                                             \
    X(SDL_CloseAudioDevice)                                                                                  \
    X(SDL_CreateRenderer)                                                                                    \
    X(SDL_CreateTexture)                                                                                     \
    X(SDL_CreateWindow)                                                                                      \
    X(SDL_Delay)                                                                                             \
    X(SDL_DestroyRenderer)                                                                                   \
    X(SDL_DestroyTexture)                                                                                    \
    X(SDL_DestroyWindow)                                                                                     \
    X(SDL_GetDisplayBounds)                                                                                  \
    X(SDL_GetError)                                                                                          \
    X(SDL_GetKeyName)                                                                                        \
    X(SDL_GetMouseState)                                                                                     \
    X(SDL_GetPerformanceCounter)                                                                             \
    X(SDL_GetPerformanceFrequency)                                                                           \
    X(SDL_GetRendererInfo)                                                                                   \
    X(SDL_GetRendererOutputSize)                                                                             \
    X(SDL_GetWindowID)                                                                                       \
    X(SDL_GetWindowSize)                                                                                     \
    X(SDL_Init)                                                                                              \
    X(SDL_InitSubSystem)                                                                                     \
    X(SDL_LockAudioDevice)                                                                                   \
    X(SDL_OpenAudioDevice)                                                                                   \
    X(SDL_OpenURL)                                                                                           \
    X(SDL_PauseAudioDevice)                                                                                  \
    X(SDL_PeepEvents)                                                                                        \
    X(SDL_PollEvent)                                                                                         \
    X(SDL_PumpEvents)                                                                                        \
    X(SDL_PushEvent)                                                                                         \
    X(SDL_Quit)                                                                                              \
    X(SDL_QuitSubSystem)                                                                                     \
    X(SDL_RenderClear)                                                                                       \
    X(SDL_RenderCopy)                                                                                        \
    X(SDL_RenderPresent)                                                                                     \
    X(SDL_RWclose)                                                                                           \
    X(SDL_RWFromFile)                                                                                        \
    X(SDL_RWread)                                                                                            \
    X(SDL_RWsize)                                                                                            \
    X(SDL_SetHint)                                                                                           \
    X(SDL_SetRelativeMouseMode)                                                                              \
    X(SDL_SetWindowMinimumSize)                                                                              \
    X(SDL_UnlockAudioDevice)                                                                                 \
    X(SDL_UpdateTexture)                                                                                     \
    X(SDL_WaitEventTimeout)

// For SDL_Delay this becomes decltype(&::SDL_Delay) SDL_Delay = nullptr; so the pointer's type
// follows SDL's own declaration and is never written out by hand. The :: picks the global
// function, not the member of the same name.
#define SHOOTER_DECLARE(f) decltype(&::f) f = nullptr;
    SHOOTER_SDL_FUNCTIONS(SHOOTER_DECLARE)
#undef SHOOTER_DECLARE

    // Opens the library at the first call; false (and `error` says why) when it cannot be loaded.
    static bool Open(std::string& error);
    // Loads the library if nothing has yet, but cannot report a failure: the reference is valid
    // even then, while pointers in it may be null. Once loaded, a call only passes the check of a
    // local static and returns a reference, which is cheap enough for every SDL call to go through
    // it. Two threads arriving first together still load once, as the language guards the
    // initialisation of a local static.
    static const SdlLibrary& Get();
};

#ifndef SHOOTER_SDL_LIBRARY_ITSELF
// These defines have to follow the struct, whose members are declared under the bare names. They
// are also why this header goes last: a later header that declares one of these functions would
// have its declaration rewritten. SDL_Quit() becomes (SdlLibrary::Get().SDL_Quit)() and stops
// there, because a macro is not expanded again inside its own replacement.
#define SDL_CloseAudioDevice (SdlLibrary::Get().SDL_CloseAudioDevice)
#define SDL_CreateRenderer (SdlLibrary::Get().SDL_CreateRenderer)
#define SDL_CreateTexture (SdlLibrary::Get().SDL_CreateTexture)
#define SDL_CreateWindow (SdlLibrary::Get().SDL_CreateWindow)
#define SDL_Delay (SdlLibrary::Get().SDL_Delay)
#define SDL_DestroyRenderer (SdlLibrary::Get().SDL_DestroyRenderer)
#define SDL_DestroyTexture (SdlLibrary::Get().SDL_DestroyTexture)
#define SDL_DestroyWindow (SdlLibrary::Get().SDL_DestroyWindow)
#define SDL_GetDisplayBounds (SdlLibrary::Get().SDL_GetDisplayBounds)
// Reports errors of SDL calls, not of loading SDL: when Open() has failed this pointer may be
// null, and the reason is in the string that Open() filled.
#define SDL_GetError (SdlLibrary::Get().SDL_GetError)
#define SDL_GetKeyName (SdlLibrary::Get().SDL_GetKeyName)
#define SDL_GetMouseState (SdlLibrary::Get().SDL_GetMouseState)
#define SDL_GetPerformanceCounter (SdlLibrary::Get().SDL_GetPerformanceCounter)
#define SDL_GetPerformanceFrequency (SdlLibrary::Get().SDL_GetPerformanceFrequency)
#define SDL_GetRendererInfo (SdlLibrary::Get().SDL_GetRendererInfo)
#define SDL_GetRendererOutputSize (SdlLibrary::Get().SDL_GetRendererOutputSize)
#define SDL_GetWindowID (SdlLibrary::Get().SDL_GetWindowID)
#define SDL_GetWindowSize (SdlLibrary::Get().SDL_GetWindowSize)
#define SDL_Init (SdlLibrary::Get().SDL_Init)
#define SDL_InitSubSystem (SdlLibrary::Get().SDL_InitSubSystem)
#define SDL_LockAudioDevice (SdlLibrary::Get().SDL_LockAudioDevice)
#define SDL_OpenAudioDevice (SdlLibrary::Get().SDL_OpenAudioDevice)
#define SDL_OpenURL (SdlLibrary::Get().SDL_OpenURL)
#define SDL_PauseAudioDevice (SdlLibrary::Get().SDL_PauseAudioDevice)
#define SDL_PeepEvents (SdlLibrary::Get().SDL_PeepEvents)
#define SDL_PollEvent (SdlLibrary::Get().SDL_PollEvent)
#define SDL_PumpEvents (SdlLibrary::Get().SDL_PumpEvents)
#define SDL_PushEvent (SdlLibrary::Get().SDL_PushEvent)
#define SDL_Quit (SdlLibrary::Get().SDL_Quit)
#define SDL_QuitSubSystem (SdlLibrary::Get().SDL_QuitSubSystem)
#define SDL_RenderClear (SdlLibrary::Get().SDL_RenderClear)
#define SDL_RenderCopy (SdlLibrary::Get().SDL_RenderCopy)
#define SDL_RenderPresent (SdlLibrary::Get().SDL_RenderPresent)
// This, SDL_RWread and SDL_RWsize must be exported functions. An SDL that offers them only as
// header macros has no symbols for the lookup to find.
#define SDL_RWclose (SdlLibrary::Get().SDL_RWclose)
#define SDL_RWFromFile (SdlLibrary::Get().SDL_RWFromFile)
#define SDL_RWread (SdlLibrary::Get().SDL_RWread)
#define SDL_RWsize (SdlLibrary::Get().SDL_RWsize)
#define SDL_SetHint (SdlLibrary::Get().SDL_SetHint)
#define SDL_SetRelativeMouseMode (SdlLibrary::Get().SDL_SetRelativeMouseMode)
#define SDL_SetWindowMinimumSize (SdlLibrary::Get().SDL_SetWindowMinimumSize)
#define SDL_UnlockAudioDevice (SdlLibrary::Get().SDL_UnlockAudioDevice)
#define SDL_UpdateTexture (SdlLibrary::Get().SDL_UpdateTexture)
#define SDL_WaitEventTimeout (SdlLibrary::Get().SDL_WaitEventTimeout)
#endif
