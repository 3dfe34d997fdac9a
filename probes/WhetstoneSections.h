// WhetstoneSections: the timed loops of the eight Whetstone sections, one
// function per section, each running its outer loop of `passes` passes
// around its inner loop. The caller reads the clock around each call and
// books the result; the functions only compute.
//
// The sections live in two translation units, each compiled at the
// optimisation level that the benchmark's figure of those sections is
// quoted at: the floating-point sections 1, 2 and 6 (MFLOPS) at -O2, the
// others (3, 4 and 7 for MIPS; 5 and 8, which time library calls) at -O0.
// Every inner count is a plain argument, so no loop condition calls
// anything.
#ifndef WhetstoneSections_h
#define WhetstoneSections_h

// The constants of the sections.
constexpr double WhetstoneT0 = 0.49999975;
constexpr double WhetstoneT1 = 0.50000025;
constexpr double WhetstoneT2 = 2.0;
constexpr long WhetstoneSection1Repeat = 10;

// Section 1: arithmetic on the four variables e, n1 x 10 times a pass.
void WhetstoneSection1(int passes, long n1, double e[4]);
// Section 2: the same arithmetic in a procedure on the array e.
void WhetstoneSection2(int passes, long n2, double e[4]);
// Section 3: conditional jumps; returns j.
long WhetstoneSection3(int passes, long n3);
// Section 4: integer arithmetic stored into e.
void WhetstoneSection4(int passes, long n4, double e[4]);
// Section 5: trigonometric functions; returns y.
double WhetstoneSection5(int passes, long n5);
// Section 6: a procedure with arguments by reference; returns z.
double WhetstoneSection6(int passes, long n6);
// Section 7: array references; sets e[0..2] first, returns e[2].
double WhetstoneSection7(int passes, long n7, double e[4]);
// Section 8: standard functions; returns x.
double WhetstoneSection8(int passes, long n8);

#endif
