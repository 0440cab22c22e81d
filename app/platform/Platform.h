#pragma once
// What the hosts take from the platform: its name and the application's data folder.
#include <string>

// The platform's name as SDL gives it ("Linux", "Android", "iOS", ...). Taken from SDL's own
// platform header, the same test SDL_GetPlatform makes, so that naming the platform loads no
// library (a headless run never opens SDL).
std::string PlatformName();
// The application's own writable folder. On Android, SDL's preference path (the app's internal
// storage); elsewhere the folder that earlier versions used, so that no player's save moves.
std::string PlatformDataFolder(const std::string& organisation, const std::string& productName);
