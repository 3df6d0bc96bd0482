#pragma once

class LoopbackServer;

/// The web applications and what they share.
void addWebRoutes(LoopbackServer &server);
