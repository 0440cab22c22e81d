#pragma once
// Object templates that stand for platform packages (here the attribution SDK's configuration),
// registered by the host beside the game's scenes: the game names them in its settings but does
// not reach into the SDK stand-ins itself.
void RegisterPlatformTemplates();
