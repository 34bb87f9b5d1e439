#pragma once

/** The envelope an ADSR view holds and reports, in the view's own terms: attack, decay, sustain
    time and release are fractions of one segment (a fifth of the drawing width), levels are
    fractions of the drawing height. */
struct EnvelopeValues
{
    float lead = 0.0f; // not drawn; kept for the record's layout
    float attack = 0.0f;
    float attackLevel = 1.0f;
    float decay = 0.5f;
    float decayLevel = 1.0f;
    float sustainTime = 1.0f;
    float sustainLevel = 0.5f;
    float release = 1.0f;
    float endLevel = 0.0f;
};
