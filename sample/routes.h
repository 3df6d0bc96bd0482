#pragma once

class LoopbackServer;

/// "/api/fonts" lists the fonts, each as the arguments of downloadOnlineFont with a "previewUrl".
void addFontRoutes(LoopbackServer &server);

/// The web applications and what they share.
void addWebRoutes(LoopbackServer &server);
