#pragma once

class LoopbackServer;

/// "/api/fonts" lists the fonts, each as the arguments of downloadOnlineFont with a "previewUrl".
void addFontRoutes(LoopbackServer &server);

/// The web applications and what they share.
void addWebRoutes(LoopbackServer &server);

/// The templates and the picture, and their catalogue. After addWebRoutes, which has the picture.
void addTemplateRoutes(LoopbackServer &server);
