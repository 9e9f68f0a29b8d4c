/*
 * A disc of uniform colour seen through a Gaussian blur, drawn as a radial gradient.
 *
 * A blur filter is re-run for every frame that shows it; a gradient is cheap to paint and needs no
 * filter at all. Its stops follow the exact radial profile of the blurred disc: the share of a
 * Gaussian of standard deviation `blur` centred at distance r that falls inside the disc,
 *
 *   alpha(r) = integral over rho from 0 to R of (rho / s^2) exp(-(r^2 + rho^2) / (2 s^2)) I0(r rho / s^2),
 *
 * which beyond R + 3 s is below 0.1% and is cut off there.
 */

/** How far the blur reaches beyond the disc, in standard deviations. */
export const BLUR_REACH = 3;

const GRADIENT_STEPS = 16;
const INTEGRATION_STEPS = 200;

/** e^-x I0(x) for x >= 0 (the modified Bessel function, scaled; Abramowitz and Stegun 9.8.1-2). */
export function scaledBesselI0(x: number): number {
  if (x <= 3.75) {
    const t = (x / 3.75) ** 2;
    const i0 =
      1 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813)))));
    return i0 * Math.exp(-x);
  }
  const t = 3.75 / x;
  const series =
    0.39894228 +
    t *
      (0.01328592 +
        t *
          (0.00225319 +
            t *
              (-0.00157565 +
                t * (0.00916281 + t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377)))))));
  return series / Math.sqrt(x);
}

/** The blurred disc's coverage (0 to 1) at distance r from its centre. */
export function blurredDiscAlpha(r: number, radius: number, blur: number): number {
  const variance = blur * blur;
  const step = radius / INTEGRATION_STEPS;
  let sum = 0;
  for (let i = 0; i < INTEGRATION_STEPS; i++) {
    const rho = (i + 0.5) * step;
    // exp(-(r^2 + rho^2) / 2s^2) I0(r rho / s^2) written with the scaled Bessel function, which
    // stays finite where I0 alone would overflow.
    sum += (rho / variance) * Math.exp(-((r - rho) ** 2) / (2 * variance)) * scaledBesselI0((r * rho) / variance);
  }
  return Math.min(1, sum * step);
}

export interface GradientStop {
  /** From 0 (the centre) to 1 (the extent). */
  offset: number;
  alpha: number;
}

export interface SoftDisc {
  /** The disc's radius plus the blur's reach: where the gradient ends. */
  extent: number;
  stops: GradientStop[];
}

/** The radial gradient that looks like a disc at `opacity` under `filter: blur(blur px)`. */
export function softDisc(opacity: number, radius: number, blur: number): SoftDisc {
  const extent = radius + BLUR_REACH * blur;
  const stops: GradientStop[] = [];
  for (let i = 0; i <= GRADIENT_STEPS; i++) {
    const offset = i / GRADIENT_STEPS;
    stops.push({ offset, alpha: i === GRADIENT_STEPS ? 0 : opacity * blurredDiscAlpha(extent * offset, radius, blur) });
  }
  return { extent, stops };
}
