#pragma once
// The two sounds, synthesised: "Fertig.wav" a soft two-note chime, "Invalid.wav" a short
// low buzz. Mono, 16-bit PCM, 44100 Hz, the same bytes on every run.

#include <QByteArray>

#include <vector>

constexpr int SampleRate = 44100;

std::vector<double> ChimeSamples();
std::vector<double> BuzzSamples();

// A RIFF WAVE file of the samples (-1..1), scaled so the loudest reaches `peak`.
QByteArray WriteWav16(const std::vector<double>& samples, double peak);
