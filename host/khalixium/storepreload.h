#pragma once

// Both do nothing when the preloaded-browser add-on is not installed.

/// From now on the pool keeps a browser for the store page.
void reserveStoreBrowser();

/// Starts the store's web application in that browser, unless a page has taken it already.
void warmStoreBrowser();
