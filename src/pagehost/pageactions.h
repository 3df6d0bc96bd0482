#pragma once

#include <QString>

class KHalixPage;

// What the store page and the library page both ask of the host.

/// Opens an http or https link in a browser page of the current main window; ignores anything else.
void openWebLink(const QString &url);

/// Makes the page current and brings its window to the front.
void bringToFront(KHalixPage *page);
