#include "engine/dsp/Decimator.h"

const SecondOrderSection Decimator::kSections[kSectionCount] = {
    {0.5864053f, 0.29165623f, 0.35578933f, -0.8202561f},
    {0.4869781f, 0.3054813f, 0.2601622f, -0.5395997f},
    {0.4057216f, 0.36008495f, 0.15785146f, -0.32937965f},
    {0.34050018f, 0.42916474f, 0.061642867f, -0.17180793f},
    {0.29359826f, 0.49058166f, -0.0140924025f, -0.06368581f},
    {0.26878887f, 0.526481f, -0.05605715f, -0.008001532f},
};

void Decimator::init() noexcept
{
    factor = -2;
    sectionCount = kSectionCount;
    coefficients = kSections;
}

void Decimator::reset() noexcept
{
    sectionState.fill ({});
}

void Decimator::process (const float* input, float* output, int count) noexcept
{
    int counter = 0;
    int written = 0;
    for (int i = 0; i < count; ++i)
    {
        const float y =
            SecondOrderCascade::process (coefficients, sectionState.data(), sectionCount, input[i]);
        if (--counter == factor)
        {
            output[written++] = y;
            counter = 0;
        }
    }
}
