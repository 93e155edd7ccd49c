/*
 * Synthesises each tune and effect as mono float samples in memory, then turns the buffer into an
 * MP3. A composer function sizes its buffer first; the note and drum helpers then mix into it with
 * += and stop at its end, so voices can be layered freely but cannot lengthen it. writeSounds
 * passes each finished buffer to encode, which scales it, writes a WAV in the scratch folder and
 * runs sox and then lame on it. Noise starts from a fixed state, so the samples repeat from run to
 * run.
 */
#include "Sounds.h"

#include "Files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <vector>

namespace gen {

namespace {

// Samples per second, shared by the oscillators, the buffer sizes and the WAV header; seconds
// times this gives a buffer index.
constexpr int kRate = 22050;

using Samples = std::vector<float>;

// Equal temperament around note 69 at 440 Hz: twelve notes up doubles the frequency, so 81 gives
// 880 and 57 gives 220.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A linear congruential generator that relies on unsigned 32-bit wraparound. Its upper 24 bits,
// divided by 2^23 and lowered by 1, give values from -1 up to just under 1.
struct Noise {
    uint32_t state = 22222;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Phase counts whole cycles, not radians, and must not be negative. At phase 2.3 the fraction is
// 0.3: high with duty 0.5, low with duty 0.25.
float square(double phase, double duty = 0.5) { return std::fmod(phase, 1.0) < duty ? 0.6f : -0.6f; }
// Climbs from -1 at the start of a cycle to 1 at its middle and back, crossing 0 at 0.25 and 0.75.
float triangle(double phase) {
    double p = std::fmod(phase, 1.0);
    return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

enum class Wave { Square, Pulse, Triangle, Sine };

// Adds one note: a wave with a quick attack and an exponential decay.
void note(Samples& out, double start, double length, double hz, Wave wave, float gain, double decay = 6.0) {
    // Only the upper end of the buffer is checked in the loop, so start must not be negative.
    int first = static_cast<int>(start * kRate);
    int count = static_cast<int>(length * kRate);
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        double t = static_cast<double>(i) / kRate;
        double phase = hz * t;
        float v = 0;
        switch (wave) {
        case Wave::Square: v = square(phase); break;
        case Wave::Pulse: v = square(phase, 0.25); break;
        case Wave::Triangle: v = triangle(phase); break;
        case Wave::Sine: v = static_cast<float>(std::sin(2 * M_PI * phase)); break;
        }
        // The level climbs over the first 5 ms, since a sudden start would click. The decay is per
        // second: at 6, half a second leaves e^-3, about 5 percent.
        double env = std::min(1.0, t / 0.005) * std::exp(-decay * t);
        // Fades the last 10 ms to zero, as a wave cut off in mid-swing would click too.
        double release = std::min(1.0, (length - t) / 0.01);
        out[first + i] += static_cast<float>(v * gain * env * release);
    }
}

void kick(Samples& out, double start, float gain) {
    int first = static_cast<int>(start * kRate);
    double phase = 0;
    for (int i = 0; i < kRate / 6 && first + i < static_cast<int>(out.size()); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch drops from 170 Hz towards 50 Hz, so the phase is summed step by step;
        // multiplying the current frequency by t would bend the pitch wrongly.
        phase += (50 + 120 * std::exp(-t * 30)) / kRate;
        out[first + i] += static_cast<float>(std::sin(2 * M_PI * phase) * gain * std::exp(-t * 18));
    }
}

// Takes the generator by reference so that successive hits continue its sequence and do not all
// sound the same.
void hat(Samples& out, double start, float gain, Noise& noise) {
    int first = static_cast<int>(start * kRate);
    float last = 0;
    for (int i = 0; i < kRate / 20 && first + i < static_cast<int>(out.size()); ++i) {
        double t = static_cast<double>(i) / kRate;
        float n = noise.next();
        float high = n - last;  // crude high-pass
        last = n;
        out[first + i] += static_cast<float>(high * gain * std::exp(-t * 70));
    }
}

// A tune as text: notes as MIDI numbers with lengths in beats; 0 is a rest.
struct Step {
    int note;
    double beats;
};

// The time moves on by the full length of a step, while the note sounds only for the staccato
// share of it: 1.5 beats of 0.5 s take 0.75 s and sound for 0.675 s at 0.9. Rests only move the
// time.
void melody(Samples& out, const std::vector<Step>& steps, double beat, Wave wave, float gain, double decay,
            double staccato = 0.9) {
    double t = 0;
    for (const Step& s : steps) {
        if (s.note > 0) note(out, t, s.beats * beat * staccato, midiHz(s.note), wave, gain, decay);
        t += s.beats * beat;
    }
}

Samples titleMusic() {
    const double beat = 0.5;  // 120 beats a minute, 8 bars
    Samples out(static_cast<size_t>(32 * beat * kRate), 0);
    std::vector<Step> lead = {{72, 1}, {76, 1}, {79, 1.5}, {76, 0.5}, {77, 1}, {74, 1}, {71, 1}, {74, 1},
                              {72, 1}, {76, 1}, {79, 1},   {84, 1},   {83, 2}, {79, 2},
                              {81, 1}, {79, 1}, {77, 1},   {76, 1},   {74, 1}, {76, 1}, {77, 1}, {79, 1},
                              {76, 1}, {74, 1}, {72, 2},   {0, 2}};
    melody(out, lead, beat, Wave::Pulse, 0.32f, 2.5);
    std::vector<Step> bass;
    const int roots[] = {48, 43, 45, 41, 48, 43, 41, 48};
    for (int root : roots) {
        // Root and fifth alternate, one beat each: root 48 gives 48, 55, 48, 55. Eight roots fill
        // the 32 beats.
        for (int i = 0; i < 4; ++i) bass.push_back({i % 2 ? root + 7 : root, 1});
    }
    melody(out, bass, beat, Wave::Triangle, 0.45f, 3.0, 0.7);
    Noise noise;
    for (int b = 0; b < 32; ++b) {
        // The kick falls on every other beat, the hat halfway between beats.
        if (b % 2 == 0) kick(out, b * beat, 0.5f);
        hat(out, b * beat + beat / 2, 0.12f, noise);
    }
    return out;
}

Samples gameMusic() {
    const double beat = 60.0 / 140;  // a sneaking pizzicato, 8 bars
    Samples out(static_cast<size_t>(32 * beat * kRate), 0);
    std::vector<Step> lead;
    // 32 half-beat entries make 16 beats, so two passes fill the buffer's 32 beats.
    const int phrase[] = {69, 0, 72, 0, 71, 69, 68, 0, 69, 0, 64, 0, 65, 64, 62, 0,
                          69, 0, 72, 0, 74, 72, 71, 0, 72, 71, 69, 68, 69, 0, 0, 0};
    for (int rep = 0; rep < 2; ++rep) {
        for (int n : phrase) lead.push_back({n, 0.5});
    }
    // second half an octave up, answering the first
    for (size_t i = 32; i < lead.size(); ++i) {
        // Rests are skipped, because a 0 raised by 12 would become an audible low note.
        if (lead[i].note > 0) lead[i].note += 12;
    }
    melody(out, lead, beat, Wave::Square, 0.22f, 9.0, 0.6);
    std::vector<Step> bass;
    const int roots[] = {45, 40, 41, 40, 45, 40, 41, 44};
    for (int root : roots) {
        for (int i = 0; i < 4; ++i) bass.push_back({i == 2 ? root + 7 : root, 1});
    }
    melody(out, bass, beat, Wave::Triangle, 0.5f, 5.0, 0.5);
    Noise noise;
    for (int b = 0; b < 64; ++b) hat(out, b * beat / 2, b % 2 ? 0.08f : 0.14f, noise);
    for (int b = 0; b < 32; b += 2) kick(out, b * beat, 0.4f);
    return out;
}

Samples resultMusic() {
    const double beat = 0.6;  // 100 beats a minute, 4 calm bars
    Samples out(static_cast<size_t>(16 * beat * kRate), 0);
    const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int i = 0; i < 8; ++i) {
            // Runs through the chord in eight half-beat steps, the middle three an octave higher:
            // the first bar gives 60, 64, 67, 72, 76, 79, 60, 64, all raised by 12 when played.
            // Each note lasts 0.9 beat, so neighbours overlap.
            int n = chords[bar][i % 3] + (i >= 3 && i < 6 ? 12 : 0);
            note(out, (bar * 4 + i * 0.5) * beat, beat * 0.9, midiHz(n + 12), Wave::Triangle, 0.3f, 3.0);
        }
        note(out, bar * 4 * beat, 4 * beat * 0.95, midiHz(chords[bar][0] - 12), Wave::Sine, 0.45f, 0.8);
    }
    std::vector<Step> lead = {{79, 2}, {76, 1}, {77, 1}, {76, 2}, {72, 2}, {74, 1}, {76, 1}, {77, 1}, {79, 1}, {74, 4}};
    melody(out, lead, beat, Wave::Pulse, 0.22f, 1.5);
    return out;
}

// The pitch moves in a straight line, so 320 to 980 Hz passes 650 Hz halfway, and the level falls
// to zero by the end. Any wave other than Square comes out as a triangle.
Samples sweep(double length, double fromHz, double toHz, Wave wave, float gain) {
    Samples out(static_cast<size_t>(length * kRate), 0);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate, k = t / length;
        phase += (fromHz + (toHz - fromHz) * k) / kRate;
        float v = wave == Wave::Square ? square(phase) : triangle(phase);
        out[i] = static_cast<float>(v * gain * std::min(1.0, t / 0.004) * (1 - k));
    }
    return out;
}

Samples enterSound() {
    Samples out(static_cast<size_t>(0.14 * kRate), 0);
    note(out, 0, 0.05, 988, Wave::Pulse, 0.5f, 20);
    // Starts 5 ms before the first note ends, which leaves no gap between them.
    note(out, 0.045, 0.09, 1480, Wave::Pulse, 0.5f, 25);
    return out;
}

Samples coinSound() {
    Samples out(static_cast<size_t>(0.45 * kRate), 0);
    note(out, 0, 0.07, 988, Wave::Square, 0.4f, 5);
    note(out, 0.07, 0.38, 1319, Wave::Square, 0.4f, 8);
    return out;
}

Samples gameOverSound() {
    Samples out(static_cast<size_t>(1.7 * kRate), 0);
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        double len = i == 3 ? 1.0 : 0.22;
        note(out, i * 0.24, len, midiHz(notes[i]), Wave::Square, 0.35f, i == 3 ? 2.2 : 4);
        // Doubles each note an octave below with a softer wave.
        note(out, i * 0.24, len, midiHz(notes[i] - 12), Wave::Triangle, 0.35f, i == 3 ? 2.2 : 4);
    }
    return out;
}

Samples ngSound() {
    Samples out(static_cast<size_t>(0.36 * kRate), 0);
    note(out, 0, 0.14, 155, Wave::Square, 0.45f, 2);
    // A second tone 5 Hz away beats against the first and makes the buzz rough; the lower pair
    // does the same at 4 Hz.
    note(out, 0, 0.14, 160, Wave::Square, 0.35f, 2);
    note(out, 0.17, 0.19, 117, Wave::Square, 0.45f, 2);
    note(out, 0.17, 0.19, 121, Wave::Square, 0.35f, 2);
    return out;
}

// "Yay!": a glottal buzz through three formant resonators that glide from /e/ to /i/.
Samples voiceSound() {
    const double length = 0.55;
    Samples out(static_cast<size_t>(length * kRate), 0);
    // A two-pole filter: the bandwidth sets how fast it rings out, hz where it rings. It remembers
    // its last two outputs, so each formant needs its own instance, stepped once per sample.
    struct Resonator {
        double y1 = 0, y2 = 0;
        double step(double x, double hz, double bandwidth) {
            double r = std::exp(-M_PI * bandwidth / kRate);
            double c = 2 * r * std::cos(2 * M_PI * hz / kRate);
            double y = (1 - r) * x + c * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            return y;
        }
    } f1, f2, f3;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate, k = t / length;
        // The sine part is over at k = 0.625, so the pitch goes from 300 Hz to about 421, then
        // falls to 240 at the end.
        double pitch = 300 + 140 * std::sin(M_PI * std::min(1.0, k * 1.6)) - 60 * k;
        phase += pitch / kRate;
        double source = 1.0 - 2.0 * std::fmod(phase, 1.0);
        // The vowel glide is finished at k = 0.4, with the formants moved from 600, 1900 and 2800
        // Hz to 300, 2400 and 3000.
        double a = std::min(1.0, k * 2.5);
        double v = f1.step(source, 600 - 300 * a, 90) * 1.0 + f2.step(source, 1900 + 500 * a, 120) * 0.6 +
                   f3.step(source, 2800 + 200 * a, 160) * 0.3;
        double env = std::min(1.0, t / 0.03) * std::min(1.0, (length - t) / 0.12);
        out[i] = static_cast<float>(v * 3.0 * env);
    }
    return out;
}

Samples zoomSound() {
    const double length = 0.65;
    Samples out(static_cast<size_t>(length * kRate), 0);
    Noise noise;
    double y1 = 0, y2 = 0, phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate, k = t / length;
        double hz = 300 + 3200 * k * k;
        // Noise through a resonator whose centre climbs from 300 to 3500 Hz. The radius r must
        // stay below 1, or the feedback would grow without end.
        double r = 0.985, c = 2 * r * std::cos(2 * M_PI * hz / kRate);
        double y = (1 - r) * noise.next() * 6 + c * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        phase += (200 + 900 * k) / kRate;
        double env = std::sin(M_PI * k);
        out[i] = static_cast<float>((y * 0.8 + std::sin(2 * M_PI * phase) * 0.25) * env);
    }
    return out;
}

void writeWav(const std::string& path, const Samples& samples) {
    std::ofstream out(path, std::ios::binary);
    // Bytes go out in the host's order, and WAV fields are little-endian, so this depends on a
    // little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // A 16-byte format chunk: PCM, one channel, the rate, bytes per second, 2 bytes per sample
    // frame, 16 bits.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples) {
        // Clamping first keeps the rounded value within 16 bits; full scale maps to 32767 and
        // -32767.
        int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
}

void encode(const std::string& scratch, const std::string& folder, const std::string& name, Samples samples,
            int kbps) {
    // bring the peak under full scale before quantising, so nothing clips
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // A silent buffer has no peak to divide by and stays as it is. Otherwise a peak of 1.78 is
    // halved to 0.89.
    if (peak > 0) {
        for (float& s : samples) s *= 0.89f / peak;
    }
    std::string raw = scratch + "/" + name + ".raw.wav", clean = scratch + "/" + name + ".wav";
    writeWav(raw, samples);
    // -R -D: no random dither, so the same input gives the same bytes
    run("sox -R -D -q '" + raw + "' -b 16 '" + clean + "' norm -3");
    run("lame --quiet --noreplaygain -m m -b " + std::to_string(kbps) + " '" + clean + "' '" + folder + "/" + name +
        ".mp3'");
}

}  // namespace

// The folders come first, because opening an output file does not create its directory.
void writeSounds(const std::string& soundFolder, const std::string& scratchFolder) {
    makeFolders(soundFolder);
    makeFolders(scratchFolder);
    encode(scratchFolder, soundFolder, "BGM_Title", titleMusic(), 40);
    encode(scratchFolder, soundFolder, "BGM_InGame", gameMusic(), 40);
    encode(scratchFolder, soundFolder, "BGM_Result", resultMusic(), 40);
    encode(scratchFolder, soundFolder, "SE_Enter", enterSound(), 32);
    encode(scratchFolder, soundFolder, "SE_Jump", sweep(0.28, 320, 980, Wave::Square, 0.5f), 32);
    encode(scratchFolder, soundFolder, "SE_Coin", coinSound(), 32);
    encode(scratchFolder, soundFolder, "SE_GameOver", gameOverSound(), 32);
    encode(scratchFolder, soundFolder, "SE_NG", ngSound(), 32);
    encode(scratchFolder, soundFolder, "SE_Voice", voiceSound(), 32);
    encode(scratchFolder, soundFolder, "SE_Zoom", zoomSound(), 32);
}

}  // namespace gen
