#pragma once

class LoopbackServer;

/// The user's information and profession, and the server-sent events of "/api/advice".
void addAccountRoutes(LoopbackServer &server);

/// "/api/fonts" lists the fonts, each as the arguments of downloadOnlineFont with a "previewUrl".
void addFontRoutes(LoopbackServer &server);

/// "/api/library" lists the documents of the library, each with its "url".
void addLibraryRoutes(LoopbackServer &server);

/// The web applications and what they share.
void addWebRoutes(LoopbackServer &server);

/// The templates and the picture, and their catalogue. After addWebRoutes, which has the picture.
void addTemplateRoutes(LoopbackServer &server);
