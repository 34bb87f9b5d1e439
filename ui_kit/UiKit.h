#pragma once

/*  The UI kit: everything the editor is built from.

    - `description/`: the GUI and tooltip descriptions compiled into the program, their parser
      and the processor-owned component registry with its frame cache.
    - image controls: picture-drawn knobs, faders, buttons, backgrounds, overlays and keys,
      each holding an invisible framework slider or button bound to its host parameter.
    - look-and-feels, embedded typefaces and the ordinary widgets of the editor, the preset
      browser and the standalone shell; the colours of all of these in `lookandfeel/Palette.h`.

    Threads: message thread only, except the image loaders (one worker thread per control
    whose frames are not cached yet) that publish finished frame sets into the registry.
    The UI kit sits on the plug-in core and never the reverse.
*/
