#pragma once

/// From now on SIGTERM and SIGINT are kept until connectQuitSignals() acts on them.
void catchQuitSignals();

/// Lets a caught signal end the application's event loops. Needs the application object.
void connectQuitSignals();
