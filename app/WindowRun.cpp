/*
 * Drives the desktop's windowed game from opening to exit status, sleeping between turns until an
 * event or the time limit.
 */
#include <SDL.h>

#include "Runs.h"
#include "WindowGame.h"

namespace dromly {

int runWindow(const Options& options, RuntimeServices& services) {
    WindowGame game(options, services, std::make_unique<platform::DesktopDevice>(), WindowGame::mobileShell);
    if (!game.open())
        return 1;
    // With a null pointer SDL leaves the event in its queue, so the next turn still receives it.
    while (game.turn())
        SDL_WaitEventTimeout(nullptr, game.waitMs());
    return game.finish();
}

}  // namespace dromly
