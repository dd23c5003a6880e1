#pragma once
// The varying durations of the counting and reaction games: a base time in
// milliseconds moved up or down by a random amount of up to a quarter of it.
// Two draws of arc4random, in this order: the sign (odd: shorter), then the
// spread. Every level draws its falls, passes, sweeps and intervals here, so
// a fixed seed replays them all.
//
//   box->runAction(MoveTo::create(jitteredTime(6000), target)); // 4.5 .. 7.5 s

// Seconds: (V ± (arc4random() mod trunc(V * 0.25 + 1))) / 1000.
double jitteredTime(int baseMs);
