// The check of an Ogg Vorbis stream's headers before vorbisfile opens it.
//
// libvorbis takes some setup headers that the Vorbis I format allows or
// that it does not look at closely enough, and then divides by zero, loops
// without end or reads outside its tables while decoding: a codebook of
// dimension 0 (the residue decoders divide by a book's dimension, the
// floor-0 decoder steps through its vector by it, and unquantizing a
// lattice book of dimension 0 never ends), floor-1 posts at the same
// position (the line drawing divides by the distance of two posts), and a
// floor-0 amplitude wider than an int can shift.  A damaged file can carry
// any of them, so every Vorbis stream in the file is looked at first:
//
// - the pages are found the way libogg finds them (the capture pattern and
//   a right checksum, resynchronising at the next 'O' after garbage), and
//   no page may begin inside another one, so that the pages vorbisfile
//   meets when it bisects the file for a seek are the same pages;
// - every logical stream that begins (a first page) with a Vorbis
//   identification header has its three header packets put together from
//   its pages in sequence, with regular framing;
// - the identification header is checked as libvorbis checks it, and the
//   setup header is read field by field as the Vorbis I format lays it out
//   (codebooks, time-domain placeholders, floors, residues, mappings,
//   modes, framing bit), each index checked against its table and the
//   configurations above refused.
#pragma once

#include <cstddef>
#include <cstdint>

// True when the bytes hold at least one Vorbis stream and every Vorbis
// stream in them has headers that are whole, regular and safe to decode.
bool CheckVorbisHeaders(const uint8_t* data, size_t size);
