/*
 * Each class here hands the wrapped action to ActionEase and overrides ease() to pick one function
 * of EaseCurves.h. Classes with a rate or period set it in the constructor and read it on each
 * ease() call; the rest add no state of their own. The results depend on t and that field alone,
 * so the curve keeps no memory between calls and the same object can be run again. To add a curve,
 * write the function in EaseCurves and a class here that forwards to it.
 */
#pragma once
// The eases: each runs an interval action with its progress bent by one of the standard
// curves of EaseCurves.h. They are a family of tiny classes, so they share this header.
//   EaseIn::create(MoveTo::create(1, {100, 0}), 2)

#include "engine/actions/ActionEase.h"
#include "engine/actions/EaseCurves.h"

namespace engine {

// Slow start: t^rate.
class EaseIn : public ActionEase {
  public:
    static Ref<EaseIn> create(Ref<ActionInterval> action, float rate) {
        return make<EaseIn>(std::move(action), rate);
    }
    EaseIn(Ref<ActionInterval> action, float rate) : ActionEase(std::move(action)), rate_(rate) {}

  protected:
    // With rate 2, half the time gives a quarter of the way (0.5 becomes 0.25). Rate 1 is linear,
    // and a rate below 1 turns this into a slow end.
    float ease(float t) const override { return ease::in(t, rate_); }

  private:
    float rate_;
};

// Slow end: t^(1/rate).
class EaseOut : public ActionEase {
  public:
    static Ref<EaseOut> create(Ref<ActionInterval> action, float rate) {
        return make<EaseOut>(std::move(action), rate);
    }
    EaseOut(Ref<ActionInterval> action, float rate) : ActionEase(std::move(action)), rate_(rate) {}

  protected:
    // The inverse of EaseIn at the same rate: with rate 2, 0.25 becomes 0.5. The rate is used as a
    // divisor, so it has to be nonzero.
    float ease(float t) const override { return ease::out(t, rate_); }

  private:
    float rate_;
};

// Slow start and end.
class EaseInOut : public ActionEase {
  public:
    static Ref<EaseInOut> create(Ref<ActionInterval> action, float rate) {
        return make<EaseInOut>(std::move(action), rate);
    }
    EaseInOut(Ref<ActionInterval> action, float rate)
        : ActionEase(std::move(action)), rate_(rate) {}

  protected:
    // With rate 2, 0.25 becomes 0.125 and 0.75 becomes 0.875; the halfway point stays at 0.5 for
    // any positive rate.
    float ease(float t) const override { return ease::inOut(t, rate_); }

  private:
    float rate_;
};

// Very slow start, then fast.
class EaseExponentialIn : public ActionEase {
  public:
    static Ref<EaseExponentialIn> create(Ref<ActionInterval> action) {
        return make<EaseExponentialIn>(std::move(action));
    }
    explicit EaseExponentialIn(Ref<ActionInterval> action) : ActionEase(std::move(action)) {}

  protected:
    // At half the time only 2^-5, about 0.03 of the way, is done.
    float ease(float t) const override { return ease::exponentialIn(t); }
};

// Fast start, very slow end.
class EaseExponentialOut : public ActionEase {
  public:
    static Ref<EaseExponentialOut> create(Ref<ActionInterval> action) {
        return make<EaseExponentialOut>(std::move(action));
    }
    explicit EaseExponentialOut(Ref<ActionInterval> action) : ActionEase(std::move(action)) {}

  protected:
    // At half the time about 0.97 of the way is done, the mirror image of EaseExponentialIn.
    float ease(float t) const override { return ease::exponentialOut(t); }
};

// Gentle start (quarter cosine).
class EaseSineIn : public ActionEase {
  public:
    static Ref<EaseSineIn> create(Ref<ActionInterval> action) {
        return make<EaseSineIn>(std::move(action));
    }
    explicit EaseSineIn(Ref<ActionInterval> action) : ActionEase(std::move(action)) {}

  protected:
    // Half the time gives about 0.29 of the way.
    float ease(float t) const override { return ease::sineIn(t); }
};

// Gentle end (quarter sine).
class EaseSineOut : public ActionEase {
  public:
    static Ref<EaseSineOut> create(Ref<ActionInterval> action) {
        return make<EaseSineOut>(std::move(action));
    }
    explicit EaseSineOut(Ref<ActionInterval> action) : ActionEase(std::move(action)) {}

  protected:
    // Half the time gives about 0.71 of the way.
    float ease(float t) const override { return ease::sineOut(t); }
};

// Gentle start and end (half cosine).
class EaseSineInOut : public ActionEase {
  public:
    static Ref<EaseSineInOut> create(Ref<ActionInterval> action) {
        return make<EaseSineInOut>(std::move(action));
    }
    explicit EaseSineInOut(Ref<ActionInterval> action) : ActionEase(std::move(action)) {}

  protected:
    // A quarter of the time gives about 0.15 of the way, and half the time gives exactly half in
    // principle.
    float ease(float t) const override { return ease::sineInOut(t); }
};

// Overshoots and springs back; a shorter period wobbles faster.
class EaseElasticOut : public ActionEase {
  public:
    static Ref<EaseElasticOut> create(Ref<ActionInterval> action, float period = 0.3f) {
        return make<EaseElasticOut>(std::move(action), period);
    }
    EaseElasticOut(Ref<ActionInterval> action, float period)
        : ActionEase(std::move(action)), period_(period) {}

  protected:
    // With the default period of 0.3, progress is already 1.25 at t = 0.1, so the wrapped action
    // must cope with values above 1.
    float ease(float t) const override { return ease::elasticOut(t, period_); }

  private:
    // Length of one wobble as a share of the whole run, not in seconds; it is a divisor in the
    // curve and has to be nonzero.
    float period_;
};

// Overshoots a little, then settles.
class EaseBackOut : public ActionEase {
  public:
    static Ref<EaseBackOut> create(Ref<ActionInterval> action) {
        return make<EaseBackOut>(std::move(action));
    }
    explicit EaseBackOut(Ref<ActionInterval> action) : ActionEase(std::move(action)) {}

  protected:
    // Passes 1 before the end: t = 0.5 gives about 1.09.
    float ease(float t) const override { return ease::backOut(t); }
};

// Arrives with shrinking bounces.
class EaseBounceOut : public ActionEase {
  public:
    static Ref<EaseBounceOut> create(Ref<ActionInterval> action) {
        return make<EaseBounceOut>(std::move(action));
    }
    explicit EaseBounceOut(Ref<ActionInterval> action) : ActionEase(std::move(action)) {}

  protected:
    // Unlike the elastic and back curves it stays within 0..1, touching 1 at each bounce and
    // falling back below it.
    float ease(float t) const override { return ease::bounceOut(t); }
};

}  // namespace engine
