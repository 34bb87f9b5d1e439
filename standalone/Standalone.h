#pragma once

/*  The standalone program's own shell around the processor and its editor.

    - KQStandaloneFilterApp: the application object. Ends at once without an X display
      (XDisplayConnection), takes the per-user single-instance lock, opens the settings file
      "Quorlin.settings" in the user data folder for the keys it uses (SettingsKeys,
      SettingsFileGuard), turns SIGINT, SIGTERM, SIGHUP (QuitSignalBridge) and a lost X
      connection into the system's quit request, owns the main window and shuts down in a fixed
      order. Closing the window writes the settings at once; a write that fails is said in the
      program's alert over the window (on stderr for the system's quit).
    - KQStandaloneFilterWindow: the one top-level window: its own title bar and picture
      buttons (KQStandaloneWindowLookAndFeel), its own maximise, the editor as content, the
      editor's size limits for the whole window. It owns the holder, and hands itself to the
      editor it shows as the maker of the audio and MIDI settings page
      (KQPluginCore::StandaloneSettingsSource).
    - KQStandalonePluginHolder: the processor (made by createPluginFilter, as a plug-in of the
      standalone kind), the device manager and the player that feed it, and what the settings
      file keeps of them ("audioSetup", "shouldMuteInput", "filterState"). Its
      CallbackMaxSizeEnforcer cuts device blocks to the buffer size the device started with;
      its SettingsComponent is the settings page.

    Who calls whom: app -> window -> holder -> processor; the device calls the enforcer, which
    calls the holder, which calls the player, which calls the processor's block.

    Threads: everything on the message thread, except the device callbacks of the enforcer and
    the holder (audio thread: no allocation, no lock of our own). Signals are handed to the
    message thread through a pipe, a lost X connection through the message queue.
*/
