#pragma once
// The start-up entry the host calls once when the native side starts: it logs and creates
// the application delegate, replacing an earlier one.

class AppShell;

void startGamePack();
AppShell* currentAppShell();  // the delegate made by startGamePack, or null before it
