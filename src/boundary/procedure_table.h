// The fifteen procedures for hydrix_procedure_array, in the order of their
// selectors: HYDRIX_PROCEDURE(name, selector, inputs, outputs, first_slope,
// args). inputs and outputs count the real arguments; first_slope is the
// index of the first output written only on request (outputs when none);
// args is the call of the procedure's body on y (outputs), x (inputs),
// deriv and ierr. Included with HYDRIX_PROCEDURE defined.
// Made by src/boundary/procedure_fronts.py from procedure_table.py.
HYDRIX_PROCEDURE(saprh2o, HYDRIX_SAPRH2O, 1, 2, 1, (&y[0], &y[1], deriv, &x[0]))
HYDRIX_PROCEDURE(sateh2o, HYDRIX_SATEH2O, 2, 2, 2, (&y[0], &y[1], &x[0], &x[1], &ierr))
HYDRIX_PROCEDURE(surftenh2o, HYDRIX_SURFTENH2O, 1, 1, 1, (&y[0], &x[0]))
HYDRIX_PROCEDURE(dylqh2o, HYDRIX_DYLQH2O, 2, 3, 1,
                 (&y[0], &y[1], &y[2], deriv, &x[0], &x[1], &ierr))
HYDRIX_PROCEDURE(complqh2o, HYDRIX_COMPLQH2O, 2, 1, 1, (&y[0], &x[0], &x[1], &ierr))
HYDRIX_PROCEDURE(enlqh2o, HYDRIX_ENLQH2O, 2, 3, 1,
                 (&y[0], &y[1], &y[2], deriv, &x[0], &x[1], &ierr))
HYDRIX_PROCEDURE(vdilqh2o, HYDRIX_VDILQH2O, 2, 3, 1, (&y[0], &y[1], &y[2], deriv, &x[0], &x[1]))
HYDRIX_PROCEDURE(vkilqh2o, HYDRIX_VKILQH2O, 2, 1, 1, (&y[0], &x[0], &x[1], &ierr))
HYDRIX_PROCEDURE(dyvph2o, HYDRIX_DYVPH2O, 2, 3, 1, (&y[0], &y[1], &y[2], deriv, &x[0], &x[1]))
HYDRIX_PROCEDURE(compvph2o, HYDRIX_COMPVPH2O, 2, 1, 1, (&y[0], &x[0], &x[1]))
HYDRIX_PROCEDURE(envph2o, HYDRIX_ENVPH2O, 2, 3, 1, (&y[0], &y[1], &y[2], deriv, &x[0], &x[1]))
HYDRIX_PROCEDURE(vdivph2o, HYDRIX_VDIVPH2O, 2, 3, 1, (&y[0], &y[1], &y[2], deriv, &x[0], &x[1]))
HYDRIX_PROCEDURE(vkivph2o, HYDRIX_VKIVPH2O, 2, 1, 1, (&y[0], &x[0], &x[1]))
HYDRIX_PROCEDURE(saprbrinehaas1976, HYDRIX_SAPRBRINEHAAS1976, 2, 1, 1, (&x[0], &y[0], &x[1]))
HYDRIX_PROCEDURE(dylqbrinehaas1970, HYDRIX_DYLQBRINEHAAS1970, 3, 1, 1,
                 (&x[0], &y[0], &x[1], &x[2], &ierr))
